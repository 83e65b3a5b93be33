// The first level played from the boot through the control surface, with the hero's shipped
// settings (a run goes on until a wall or a crate), at a slow and a fast frame step:
//   - won: the hero raises its shield toward each enemy in turn and rushes through it; the
//     level completes, the end button restarts it and every enemy fights again;
//   - lost: the hero stands in the open and is shot; the restart button brings it back;
//   - the shield held through several volleys, then a rush through the enemy.
// With SR_RECORD_PLAYS set to a folder, the 1/30 s runs write their input there as the input
// files of app/plays/, which scripts/test plays through the game itself.
#include <gtest/gtest.h>

#include <string>

#include "app/level_stage.h"
#include "engine/ui/button.h"
#include "game/battle/box.h"
#include "game/ui/main_window.h"
#include "game/ui/window_mgr.h"

namespace app {
namespace {

using engine::Vec3;

const Vec3 kLeftOfStart{-2, 0, -8};  // from the start, a rush to the left wall
const Vec3 kEnemies[] = {{4, 0, -1}, {-4.2f, 0, 5}, {3.6f, 0, 9}, {-3, 0, 11.5f}};

class Playthrough : public ::testing::TestWithParam<float> {
 protected:
  Playthrough() : level(GetParam()) {}

  void Record(const std::string& name, const std::string& what) {
    if (GetParam() < 1.0f / 31) return;
    level.Record(name, "# " + what +
                           "\n# Recorded at 30 frames a second (--fixed-dt 0.0333333) by "
                           "app/playthrough_test.cpp.\n");
  }

  game::MainWindow* Screen() {
    return dynamic_cast<game::MainWindow*>(game::WindowMgr::Instance().GetWindow("MainWindow"));
  }

  LevelStage level;
};

TEST_P(Playthrough, TheHeroWinsTheLevelAndTheEndButtonBringsEveryEnemyBack) {
  level.Boot();
  ASSERT_FALSE(level.hero().isMoveToTarget);
  ASSERT_EQ(level.enemies().enemyCount, 4);
  const int& completed = level.Count(game::SendType::LevelComplete);
  level.HoldThenRush(kLeftOfStart, 0.05f);
  for (int kills = 1; kills <= 4; ++kills) {
    const Vec3& enemy = kEnemies[kills - 1];
    level.HoldThenRush(enemy, 1.5f);
    Vec3 at = level.hero().transform().position();
    ASSERT_NE(level.hero().state, game::PlayerState::Dead);
    ASSERT_EQ(level.enemies().killCount, kills)
        << "after the rush to " << enemy.x << ", " << enemy.z << " the hero stands at " << at.x
        << ", " << at.z;
  }
  level.Wait(1);  // the level completes 0.5 s after the last kill
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(level.hero().state, game::PlayerState::Victory);
  ASSERT_NE(Screen(), nullptr);
  EXPECT_TRUE(Screen()->btnEnd->object().activeInHierarchy());
  EXPECT_FALSE(Screen()->btnRestart->object().activeInHierarchy());
  // The hero ran over fallen enemies and stands on the ground still.
  EXPECT_NEAR(level.hero().transform().position().y, 0, 1e-3f);

  // Crates burst on the way: struck by the bullets of the volleys, and thrown by the last
  // rush, which ended against one, bursting where it came down.
  int byBullets = 0, byRushes = 0;
  for (game::Box* crate : level.world().FindObject("Crates")->GetInChildren<game::Box>(true)) {
    if (crate->object().activeSelf()) continue;
    ++(crate->isCanDamage ? byRushes : byBullets);
  }
  EXPECT_GE(byBullets, 1);
  EXPECT_GE(byRushes, 1);

  level.Click("btnEnd");
  level.Wait(1);
  EXPECT_EQ(level.enemies().killCount, 0);
  EXPECT_EQ(level.hero().state, game::PlayerState::Idle);
  for (auto& e : level.enemies().enemies) {
    EXPECT_NE(e->state, game::EnemyState::Dead);
    EXPECT_TRUE(e->goActive->activeSelf());
    EXPECT_TRUE(e->goFill->activeInHierarchy());
  }
  // The nearest enemy shoots at the hero's raised shield again.
  const int& shieldHits = level.Count(game::SendType::HitShield);
  level.HoldThenRush(kLeftOfStart, 0.05f);
  Vec3 at = level.hero().transform().position();
  level.Press(at + glm::normalize(kEnemies[0] - at) * 5.0f);
  level.Wait(4);
  EXPECT_GE(shieldHits, 4);
  EXPECT_NE(level.hero().state, game::PlayerState::Dead);
  EXPECT_EQ(level.stage.log().Count(engine::LogLevel::Error), 0u);
  Record("win",
         "The first level won: a rush to the left wall, then one through each enemy in "
         "turn;\n# the end button, and the nearest enemy shooting at the raised shield again.");
}

TEST_P(Playthrough, TheHeroStandingInTheOpenIsShotAndTheRestartButtonBringsItBack) {
  level.Boot();
  const int& bodyHits = level.Count(game::SendType::HitPlayer);
  level.HoldThenRush(kLeftOfStart, 0.05f);
  ASSERT_TRUE(level.stage.TickUntil([&] { return level.hero().state == game::PlayerState::Dead; },
                                    level.Frames(6)));
  EXPECT_EQ(bodyHits, 1);
  level.Wait(1);
  level.Click("btnRestart");
  level.Wait(1);
  EXPECT_EQ(level.hero().state, game::PlayerState::Idle);
  EXPECT_EQ(level.hero().shieldHp, game::PlayerCtrl::MAX_SHIELD_HP);
  Record("lose",
         "The first level lost: the hero stands at the left wall in the open and is "
         "shot;\n# the restart button.");
}

TEST_P(Playthrough, TheShieldHoldsThroughSeveralVolleysThenARushKillsTheEnemy) {
  level.Boot();
  const int& shieldHits = level.Count(game::SendType::HitShield);
  const int& bodyHits = level.Count(game::SendType::HitPlayer);
  level.HoldThenRush(kLeftOfStart, 0.05f);
  level.HoldThenRush(kEnemies[0], 10);
  EXPECT_EQ(level.enemies().killCount, 1);
  EXPECT_GE(shieldHits, 12);
  EXPECT_EQ(bodyHits, 0);
  level.Wait(1);
  Record("shield",
         "The raised shield held toward the nearest enemy through several volleys, "
         "then a rush through it.");
}

INSTANTIATE_TEST_SUITE_P(FrameSteps, Playthrough, ::testing::Values(1.0f / 30, 1.0f / 120),
                         [](const ::testing::TestParamInfo<float>& info) {
                           return "OneIn" + std::to_string(static_cast<int>(1 / info.param + 0.5f));
                         });

}  // namespace
}  // namespace app
