// Scene changes under a running game: the actors of a replaced level or of a destroyed actor are
// never called again, and a restart after loading the first scene anew resets the new level's
// actors once each. Run under the sanitizers too, where a call into a gone actor would fail.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/game_components.h"
#include "engine/assets/component_registry.h"
#include "engine/assets/object_builder.h"
#include "engine/core/world.h"
#include "engine/testing/stage.h"
#include "engine/ui/input_script.h"
#include "game/battle/box.h"
#include "game/battle/bullet.h"
#include "game/battle/enemy.h"
#include "game/battle/enemy_mgr.h"
#include "game/battle/player_ctrl.h"
#include "game/boot/game_state_mgr.h"
#include "game/boot/load_scene_mgr.h"
#include "game/framework/send.h"
#include "game/logic/level_reward_mgr.h"

namespace app {
namespace {

using engine::Component;
using engine::Ref;

class SceneLoad : public ::testing::Test {
 protected:
  SceneLoad()
      : stage_(engine::Stage::Options{
            .extraAssetDirs = {SR_GENERATED_ASSETS}, .seed = 3, .setup = [](engine::World& w) {
              RegisterGameComponents(engine::ComponentRegistry::Of(w));
            }}) {}

  void Boot() {
    ASSERT_TRUE(engine::LoadScene(world(), "scenes/Main"));
    ASSERT_TRUE(stage_.TickUntil(
        [] { return game::GameStateMgr::Instance().curState == game::GameState::Main; }));
  }

  // Plays the lines from the current frame on, as --input does.
  void Play(const std::vector<std::string>& lines) {
    std::string text;
    long frame = world().time().frameCount;
    for (const std::string& line : lines) text += std::to_string(frame++) + " " + line + "\n";
    std::string error;
    auto actions = engine::InputScript::Parse(text, error);
    ASSERT_TRUE(actions) << error;
    auto* script =
        world().Install(std::make_unique<engine::InputScript>(world(), std::move(*actions)));
    script->loadScene = [](const std::string& scene) {
      game::LoadSceneMgr::Instance().LoadScene(scene, game::GameState::Main, true);
    };
    stage_.Tick(static_cast<int>(lines.size()) + 1);
  }

  // Every live component with a restart handler: the hero, the enemy manager, the enemies, the
  // bullets and the crates.
  std::vector<Ref<Component>> Actors() {
    std::vector<Ref<Component>> out;
    for (engine::Scene* scene : world().scenes())
      for (auto& root : scene->roots()) {
        auto add = [&out](auto list) {
          for (auto* c : list) out.emplace_back(c);
        };
        add(root->GetInChildren<game::PlayerCtrl>(true));
        add(root->GetInChildren<game::EnemyMgr>(true));
        add(root->GetInChildren<game::Enemy>(true));
        add(root->GetInChildren<game::Bullet>(true));
        add(root->GetInChildren<game::Box>(true));
      }
    return out;
  }
  // Besides the level's scorer, a service that hears every restart too.
  static size_t RestartHandlers() {
    auto& handlers = game::Send::Instance().broadcastTable[game::SendType::Restart];
    game::LevelRewardMgr* scorer = game::LevelRewardMgr::Existing();
    bool scoring =
        scorer &&
        handlers.Contains(game::BroadcastCallBack::Of<&game::LevelRewardMgr::OnRestart>(scorer));
    return handlers.size() - (scoring ? 1 : 0);
  }
  std::vector<std::string> Errors() { return stage_.log().Texts(engine::LogLevel::Error); }

  engine::World& world() { return stage_.world(); }

  engine::Stage stage_;
};

TEST_F(SceneLoad, ARestartAfterTheLevelWasReplacedReachesNoneOfItsActors) {
  Boot();
  std::vector<Ref<Component>> old = Actors();
  ASSERT_GT(old.size(), 10u);
  EXPECT_EQ(RestartHandlers(), old.size());

  Play({"load Figures", "click btnRestart"});
  for (const Ref<Component>& actor : old) EXPECT_FALSE(actor) << "the old level is gone";
  EXPECT_EQ(RestartHandlers(), 0u);
  EXPECT_EQ(Errors(), std::vector<std::string>{});

  // The first scene again: its new actors each hear one restart.
  Play({"load Main"});
  stage_.Tick(30);
  std::vector<Ref<Component>> fresh = Actors();
  ASSERT_GT(fresh.size(), 10u);
  EXPECT_EQ(RestartHandlers(), fresh.size());
  game::PlayerCtrl* hero = game::PlayerCtrl::Instance();
  const engine::Vec3 spawn = hero->transform().position();
  hero->transform().SetPosition(spawn + engine::Vec3(2, 0, 2));
  Play({"click btnRestart"});
  EXPECT_EQ(hero->transform().position(), spawn);
  EXPECT_EQ(game::EnemyMgr::Instance()->killCount, 0);
  EXPECT_EQ(Errors(), std::vector<std::string>{});
}

TEST_F(SceneLoad, ActorsDestroyedMidFrameAreNotCalledOnceTheyAreGone) {
  Boot();
  game::Enemy* shooter = nullptr;
  for (const Ref<Component>& actor : Actors())
    if (!shooter) shooter = dynamic_cast<game::Enemy*>(actor.get());
  ASSERT_NE(shooter, nullptr);
  shooter->Shoot();  // a bullet in flight
  // One of each kind goes in one frame, in the middle of the frame's updates.
  std::vector<Ref<Component>> doomed;
  for (const Ref<Component>& actor : Actors()) {
    bool kindSeen = false;
    for (const Ref<Component>& d : doomed) kindSeen |= d->TypeName() == actor->TypeName();
    if (!kindSeen) doomed.push_back(actor);
  }
  ASSERT_EQ(doomed.size(), 5u);
  size_t before = RestartHandlers();
  for (const Ref<Component>& d : doomed) world().Destroy(&d->object());
  // Still there until the frame ends: a restart in the same frame may reach them.
  game::Send::SendMsg(game::SendType::Restart);
  stage_.Tick(2);
  for (const Ref<Component>& d : doomed) EXPECT_FALSE(d);
  Play({"click btnRestart"});
  stage_.Tick(60);
  EXPECT_LT(RestartHandlers(), before);
  EXPECT_EQ(RestartHandlers(), Actors().size());
}

}  // namespace
}  // namespace app
