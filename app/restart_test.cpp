// A restart stands every enemy up again, whatever moment it was killed: its ragdoll still falling
// or long at rest, before or after the level completed. Played through the control surface and
// the restart button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/level_stage.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"

namespace app {
namespace {

using engine::Vec3;

// The local pose of every part of an enemy's figure.
std::vector<std::pair<Vec3, engine::Quat>> FigurePose(const game::Enemy& e) {
  std::vector<std::pair<Vec3, engine::Quat>> pose;
  for (auto& body : e.RagdollRigidbodys) {
    const engine::Transform& t = body->transform();
    pose.emplace_back(t.localPosition(), t.localRotation());
  }
  return pose;
}

class Restart : public ::testing::TestWithParam<float> {
 protected:
  LevelStage level{1.0f / 60};
};

TEST_P(Restart, AnEnemyKilledByARushStandsAtItsSpawnAndFightsAgain) {
  level.Boot();
  game::Enemy& enemy = level.enemy(3);  // the one nearest the hero's start, at (4, -1)
  Vec3 spawn = enemy.transform().position();
  Vec3 spawnAngles = enemy.transform().eulerAngles();
  auto standing = FigurePose(enemy);
  // To the left wall, from where the way to the enemy passes the cover on the right.
  level.HoldThenRush({-2, 0, -8}, 0.05f);
  level.HoldThenRush(spawn, 0.05f);
  ASSERT_EQ(enemy.state, game::EnemyState::Dead);
  ASSERT_NE(FigurePose(enemy), standing);
  level.stage.Tick(level.Frames(GetParam()));

  level.Click("btnRestart");
  level.stage.Tick(2);

  EXPECT_EQ(level.enemies().killCount, 0);
  EXPECT_EQ(enemy.state, game::EnemyState::Idle);
  EXPECT_LT(glm::distance(enemy.transform().position(), spawn), 1e-4f);
  EXPECT_LT(glm::distance(enemy.transform().eulerAngles(), spawnAngles), 1e-2f);
  auto now = FigurePose(enemy);
  ASSERT_EQ(now.size(), standing.size());
  for (size_t i = 0; i < now.size(); ++i) {
    SCOPED_TRACE(enemy.RagdollRigidbodys[i]->object().name());
    EXPECT_LT(glm::distance(now[i].first, standing[i].first), 0.05f);
    EXPECT_TRUE(enemy.RagdollRigidbodys[i]->isKinematic);
    EXPECT_TRUE(enemy.RagdollColliders[i]->isTrigger);
  }
  EXPECT_TRUE(enemy.goActive->activeSelf());
  EXPECT_FALSE(enemy.goDead->activeSelf());
  EXPECT_TRUE(enemy.goFill->activeInHierarchy());
  EXPECT_TRUE(enemy.collider->isActiveAndEnabled());
  EXPECT_TRUE(enemy.anim->isActiveAndEnabled());

  // It fights again: the hero at its start is in range.
  int shots = 0;
  level.TickCountingShots(level.Frames(4), shots);
  EXPECT_GE(shots, 1);
  EXPECT_EQ(level.stage.log().Count(engine::LogLevel::Error), 0u);
}

INSTANTIATE_TEST_SUITE_P(SecondsAfterTheKill, Restart, ::testing::Values(0.0f, 0.3f, 4.0f),
                         [](const ::testing::TestParamInfo<float>& info) {
                           return "After" + std::to_string(static_cast<int>(info.param * 1000)) +
                                  "ms";
                         });

}  // namespace
}  // namespace app
