// The hero's combat side: shield points and their bar, body hits, death, the victory pose and the
// reset on restart.
#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "game/battle/hero_test_stage.h"
#include "game/battle/player_ctrl.h"

namespace game {
namespace {

using engine::Vec3;

// Sends the messages that bullets, level completion and a restart give the hero, then reads the
// results from PlayerCtrl's public fields. Sending does not advance time, so whatever needs frames
// shows only after a tick.
class PlayerCombatTest : public HeroArena {
 protected:
  // Each hit costs half a point, so 10 hits leave 45 of the 50 points and 100 leave none.
  void HitShield(int times = 1) {
    for (int i = 0; i < times; ++i) Send::SendMsg(SendType::HitShield, Args{});
  }
  void HitBody() { Send::SendMsg(SendType::HitPlayer, Args{}); }
  void Complete() { Send::SendMsg(SendType::LevelComplete, Args{}); }
  void Restart() { Send::SendMsg(SendType::Restart, Args{}); }
  bool ColliderOn() const { return player->Get<engine::Collider>()->enabled(); }
  float Fill() const { return ctrl->imgHp->fill(); }
};

TEST_F(PlayerCombatTest, TheHundredthShieldHitEmptiesTheShieldAndTheNextKills) {
  HitShield(100);
  EXPECT_EQ(ctrl->shieldHp, 0);
  EXPECT_NE(ctrl->state, PlayerState::Dead);
  // At exactly 0 points the hero still lives; the hit that takes them to -0.5 is the one that
  // kills.
  HitShield();
  EXPECT_EQ(ctrl->state, PlayerState::Dead);
  EXPECT_FALSE(ColliderOn());
  stage.Tick();
  // The points are at -0.5 here, but the bar must read 0.
  EXPECT_EQ(Fill(), 0);
  EXPECT_EQ(AnimState(), "Dead");
}

TEST_F(PlayerCombatTest, TheShieldRegrowsAPointASecondOnlyWhileTheFingerIsUp) {
  HitShield(10);  // 45 points
  // Sixty frames make one second, so 45 points become 46.
  stage.Tick(60);
  EXPECT_NEAR(ctrl->shieldHp, 46, 0.02f);
  EXPECT_NEAR(Fill(), ctrl->shieldHp / 50, 1e-5);
  Down(At(3, -10));
  // A full second with the finger down must leave the 46 points as they were.
  stage.Tick(60);
  EXPECT_NEAR(ctrl->shieldHp, 46, 0.02f);
  Up(At(3, -10));
  // The missing 4 points take four seconds; the fifth shows that regrowth has ended.
  stage.Tick(60 * 5);
  // Regrowth stops at full; the last step may pass it by less than one frame.
  EXPECT_GE(ctrl->shieldHp, 50);
  EXPECT_LT(ctrl->shieldHp, 50 + kDt + 1e-4f);
  // The bar must read exactly 1 even when the points end slightly above 50.
  EXPECT_EQ(Fill(), 1);
}

TEST_F(PlayerCombatTest, ABodyHitKillsOutsideARunAndEmptiesTheBar) {
  struct Case {
    const char* name;
    std::function<void()> setUp;
    bool dies;
  };
  for (const Case& c :
       std::initializer_list<Case>{{"idle", [] {}, true},
                                   {"defend", [&] { Down(At(3, -10)); }, true},
                                   {"victory", [&] { Complete(); }, true},
                                   {"run", [&] { Tap(0, 5); }, false},
                                   {"attack", [&] { ctrl->state = PlayerState::Attack; }, false}}) {
    // The cases share one hero, so each needs a restart to undo the death or run left by the one
    // before.
    Restart();
    c.setUp();
    // Read after the setup, so a surviving hero is compared with the state in which it was hit.
    PlayerState before = ctrl->state;
    HitBody();
    if (c.dies) {
      EXPECT_EQ(ctrl->state, PlayerState::Dead) << c.name;
      EXPECT_EQ(ctrl->shieldHp, 0) << c.name;
      EXPECT_EQ(Fill(), 0) << c.name;
      EXPECT_FALSE(ColliderOn()) << c.name;
      EXPECT_FALSE(LineShown()) << c.name;
      EXPECT_FALSE(RushShown()) << c.name;
    } else {
      EXPECT_EQ(ctrl->state, before) << c.name;
      // No frame has passed since the restart, so regrowth cannot hide a loss and the points must
      // be exactly 50.
      EXPECT_EQ(ctrl->shieldHp, 50) << c.name;
      EXPECT_TRUE(ColliderOn()) << c.name;
    }
  }
}

TEST_F(PlayerCombatTest, ADeadHeroOnlyLosesShieldPointsAndStopsWhereItFell) {
  Tap(0, 5);
  stage.Tick(5);
  // The first 100 hits empty the shield and the 101st kills, here in the middle of a run: running
  // protects against body hits, not against an empty shield.
  HitShield(101);
  ASSERT_EQ(ctrl->state, PlayerState::Dead);
  Vec3 fell = Pos();
  HitShield(4);
  // Death left -0.5 points, and four more hits at 0.5 each give -2.5.
  EXPECT_FLOAT_EQ(ctrl->shieldHp, -2.5f);
  // A body hit that kills sets the points to 0; on a hero already dead it must leave them at -2.5.
  HitBody();
  stage.Tick(30);
  EXPECT_EQ(ctrl->state, PlayerState::Dead);
  EXPECT_NEAR(glm::distance(Pos(), fell), 0, 1e-3);
  EXPECT_FLOAT_EQ(ctrl->shieldHp, -2.5f);  // no regrowth while dead
}

TEST_F(PlayerCombatTest, LevelCompleteTurnsTheHeroToYaw180ThenCelebratesEvenWhenDead) {
  for (bool dead : {false, true}) {
    Restart();
    stage.Tick(1);
    if (dead) HitBody();
    // Puts the living hero into Defend with its line shown, so completion has something to clear.
    // The dead hero ignores the press.
    Down(At(5, -10));
    Complete();
    EXPECT_EQ(ctrl->state, PlayerState::Victory) << dead;
    EXPECT_FALSE(Active(ctrl->shield)) << dead;
    EXPECT_FALSE(Active(ctrl->shield_run)) << dead;
    EXPECT_FALSE(LineShown()) << dead;
    stage.Tick(8);  // a little over 0.1 s
    // Yaw 180 and -180 are the same heading, hence the absolute value.
    EXPECT_NEAR(std::abs(Yaw()), 180, 0.5f) << dead;
    EXPECT_EQ(AnimState(), "Victory") << dead;
    Tap(0, 5);
    EXPECT_EQ(ctrl->state, PlayerState::Victory) << dead;
    EXPECT_FALSE(ctrl->isMove) << dead;
  }
}

TEST_F(PlayerCombatTest, ARestartInAnyStateStandsTheHeroUpAtItsSpawnWithAFullBar) {
  // Leaves the hero running, defending, dead with an empty bar, or celebrating. Each round ends
  // with a restart, which is also the clean start of the next.
  std::vector<std::function<void()>> states = {[&] {
                                                 Tap(4, 6);
                                                 stage.Tick(20);
                                               },
                                               [&] {
                                                 Down(At(-3, -12));
                                                 stage.Tick(20);
                                               },
                                               [&] {
                                                 HitShield(30);
                                                 HitBody();
                                                 stage.Tick(2);
                                               },
                                               [&] {
                                                 Complete();
                                                 stage.Tick(20);
                                               }};
  for (size_t i = 0; i < states.size(); ++i) {
    states[i]();
    Restart();
    EXPECT_EQ(ctrl->state, PlayerState::Idle) << i;
    EXPECT_FALSE(ctrl->isMove) << i;
    EXPECT_FALSE(ctrl->isHold) << i;
    EXPECT_EQ(Pos(), ctrl->spawnPos) << i;
    EXPECT_NEAR(glm::distance(player->transform().eulerAngles(), ctrl->spawnAngle), 0, 1e-3) << i;
    EXPECT_EQ(ctrl->shieldHp, 50) << i;
    EXPECT_EQ(Fill(), 1) << i;
    EXPECT_TRUE(ColliderOn()) << i;
    EXPECT_TRUE(Active(ctrl->shield)) << i;
    EXPECT_FALSE(Active(ctrl->shield_run)) << i;
    EXPECT_FALSE(LineShown()) << i;
    EXPECT_FALSE(RushShown()) << i;
    EXPECT_NEAR(glm::distance(ctrl->hp->transform().position(), Pos() + ctrl->hpOffset), 0, 1e-4)
        << i;
    // The checks above hold with no frame in between. These frames let the Idle clip show and
    // would reveal a run or turn that outlived the restart.
    stage.Tick(30);
    EXPECT_EQ(AnimState(), "Idle") << i;
    EXPECT_EQ(Pos(), ctrl->spawnPos) << i;
  }
}

}  // namespace
}  // namespace game
