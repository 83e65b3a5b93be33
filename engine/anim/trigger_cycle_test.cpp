/*
 * Follows a trigger cycle first on objects made by hand, through one full round of steps, props
 * and log lines, and then in the Figures scene, by the states its two animators reach. Time moves
 * only through Tick, so the frame counts decide which step is due.
 */
#include "engine/anim/trigger_cycle.h"

#include <gtest/gtest.h>

#include "engine/assets/object_builder.h"
#include "engine/testing/stage.h"

namespace engine {
namespace {

TEST(TriggerCycleTest, FiresEachTriggerInTurnAndShowsThePropsTiedToIt) {
  Stage stage;  // 60 frames a second
  SceneObject* viewer = stage.world().CreateObject("viewer");
  SceneObject* shield = stage.world().CreateObject("shield");
  SceneObject* dust = stage.world().CreateObject("dust");
  auto* cycle = viewer->Add<TriggerCycle>();
  cycle->triggers = {"Idle", "Run", "Dead"};
  // Thirty frames are 0.5 s, 0.05 s more than the hold. The rest carried over grows to about 0.15
  // s in three rounds, still too little for a second step in one round.
  cycle->hold = 0.45f;  // one step in each half second ticked below
  cycle->label = "hero";
  cycle->props = {shield, dust};
  // The shield belongs to two triggers and the dust to one, so exactly one of them shows at each
  // step.
  cycle->propTriggers = {"Idle Dead", "Run"};

  struct Expect {
    int step;
    bool shield, dust;
  };
  auto check = [&](Expect e) {
    EXPECT_EQ(cycle->step(), e.step);
    EXPECT_EQ(shield->activeSelf(), e.shield) << e.step;
    EXPECT_EQ(dust->activeSelf(), e.dust) << e.step;
  };
  stage.Tick();  // the first trigger fires at the start
  check({0, true, false});
  // The last entry is the wrap from step 2 back to step 0.
  for (Expect e : {Expect{1, false, true}, Expect{2, true, false}, Expect{0, true, false}}) {
    stage.Tick(30);
    check(e);
  }
  EXPECT_EQ(stage.log().Texts(LogLevel::Info),
            (std::vector<std::string>{"hero: Idle", "hero: Run", "hero: Dead", "hero: Idle"}));
}

TEST(TriggerCycleTest, FiguresSceneShowsBothFiguresGoingThroughTheirStates) {
  Stage stage;
  ASSERT_TRUE(LoadScene(stage.world(), "scenes/Figures"));
  stage.Tick();
  EXPECT_EQ(ErrorsBesidesGameTypes(stage.log(), {"Shield"}), std::vector<std::string>{});
  Scene& scene = stage.world().activeScene();
  auto* hero = scene.Find("Hero/player")->Get<AnimationController>();
  auto* enemy = scene.Find("Enemy/Stickman_sphere_Criminal_01")->Get<AnimationController>();
  SceneObject* runShield = scene.Find(
      "Hero/player/Skelet.c/root/pelvis/spine_01/spine_02/spine_03/clavicle_l/upperarm_l/"
      "lowerarm_l/hand_l/sheild_run");
  EXPECT_EQ(hero->stateName(), "Idle");
  EXPECT_EQ(enemy->stateName(), "AtkIdle");
  // Hidden in Idle and shown in Run below, so a shield stuck in either state fails the test.
  EXPECT_FALSE(runShield->activeSelf());
  stage.Tick(150);  // 2.5 s a state
  EXPECT_EQ(hero->stateName(), "Defend");
  EXPECT_EQ(enemy->stateName(), "Reload");
  stage.Tick(150);
  EXPECT_EQ(hero->stateName(), "Run");
  EXPECT_EQ(enemy->stateName(), "Aim");
  EXPECT_TRUE(runShield->activeSelf());
}

}  // namespace
}  // namespace engine
