// Duels on the shipped level at the frame steps a phone may run at: the hero holds its raised
// shield toward the one enemy in play for a minute and takes every bullet on it; turned away, it
// dies to the first bullet.
#include <gtest/gtest.h>

#include <string>

#include "app/level_stage.h"

namespace app {
namespace {

using engine::Vec3;

class ShieldDuel : public ::testing::TestWithParam<float> {
 public:
  ShieldDuel() : level(GetParam()) {}

  // Only the enemy at (4, -1) stays in play; the hero stands in the open, 9 units from it, with
  // nothing between them.
  void SetUpDuel() {
    level.Boot();
    for (int i = 0; i < 3; ++i) level.enemy(i).SetActive(false);
    level.hero().transform().SetPosition(kSpot);
    level.stage.Tick(level.Frames(0.5f));  // the camera catches up
  }

  static constexpr Vec3 kSpot{-2, 0, -8};

 protected:
  LevelStage level;
};

TEST_P(ShieldDuel, TheRaisedShieldTakesEveryBulletForAMinute) {
  SetUpDuel();
  const int& shieldHits = level.Count(game::SendType::HitShield);
  const int& bodyHits = level.Count(game::SendType::HitPlayer);
  level.Press(level.enemy(3).transform().position());
  int shots = 0;
  level.TickCountingShots(level.Frames(60), shots);

  EXPECT_NE(level.hero().state, game::PlayerState::Dead);
  EXPECT_EQ(bodyHits, 0);
  // About 20 volleys of 4 in a minute; the last shots may still be on their way.
  EXPECT_GE(shots, 60);
  EXPECT_EQ(shieldHits, shots - level.InFlight());
  EXPECT_NEAR(level.hero().shieldHp, 50 - 0.5f * shieldHits, 1e-3f);
}

// Holds the shield toward a point `degrees` to the right of the enemy and lets the enemy fire
// once: the shield guards the front only.
void ExpectTheFirstBulletKills(ShieldDuel& duel, LevelStage& level, float degrees) {
  duel.SetUpDuel();
  const int& shieldHits = level.Count(game::SendType::HitShield);
  const int& bodyHits = level.Count(game::SendType::HitPlayer);
  Vec3 toEnemy = glm::normalize(level.enemy(3).transform().position() - ShieldDuel::kSpot);
  Vec3 finger = glm::angleAxis(glm::radians(degrees), engine::kUp) * toEnemy;
  level.Press(ShieldDuel::kSpot + finger * 4.0f);
  int shots = 0;
  for (int f = 0; shots == 0 && f < level.Frames(5); ++f) level.TickCountingShots(1, shots);
  ASSERT_EQ(shots, 1);
  level.stage.TickUntil([&] { return bodyHits + shieldHits > 0; }, level.Frames(3));

  EXPECT_EQ(shieldHits, 0);
  EXPECT_EQ(bodyHits, 1);
  EXPECT_EQ(level.hero().state, game::PlayerState::Dead);
}

TEST_P(ShieldDuel, TurnedAwayTheHeroDiesToTheFirstBullet) {
  ExpectTheFirstBulletKills(*this, level, 180);
}

TEST_P(ShieldDuel, TurnedSidewaysTheHeroDiesToTheFirstBullet) {
  ExpectTheFirstBulletKills(*this, level, 90);
}

INSTANTIATE_TEST_SUITE_P(FrameSteps, ShieldDuel,
                         ::testing::Values(1.0f / 120, 1.0f / 60, 1.0f / 50, 1.0f / 30),
                         [](const ::testing::TestParamInfo<float>& info) {
                           return "OneIn" + std::to_string(static_cast<int>(1 / info.param + 0.5f));
                         });

}  // namespace
}  // namespace app
