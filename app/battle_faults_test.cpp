// Moments of play that once went wrong, each at the four frame steps a phone gives:
//   - an enemy shot at the hero from outside the screen;
//   - a restart just after the last kill starts a level that is not won;
//   - a ragdoll falling onto the hero who holds the shield does not push it;
//   - an aim line, on the first frame it shows, already runs from its muzzle or hand.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/level_stage.h"
#include "game/battle/ray_proxy.h"

namespace app {
namespace {

using engine::Vec3;

class BattleFaults : public ::testing::TestWithParam<float> {
 protected:
  BattleFaults() : level(GetParam()) {}
  LevelStage level;
};

// The hero runs to each corner of the arena and waits there under fire: every shot comes from an
// enemy on screen.
TEST_P(BattleFaults, EveryShotComesFromAnEnemyOnScreen) {
  level.Boot();
  int shots = 0, unseen = 0;
  std::map<const game::Bullet*, bool> flying;
  auto tick = [&](int frames) {
    for (; frames > 0; --frames) {
      level.stage.Tick();
      for (auto& e : level.enemies().enemies)
        for (auto& b : e->bullets) {
          bool now = b && b->bulletState == game::BulletState::Fly;
          bool& was = flying[b.get()];
          if (now && !was) {
            ++shots;
            unseen += e->IsInView() ? 0 : 1;
          }
          was = now;
        }
    }
  };
  for (Vec3 corner : {Vec3(-5.5f, 0, -13), Vec3(5.5f, 0, -13), Vec3(5.5f, 0, 13),
                      Vec3(-5.5f, 0, 13), Vec3(0, 0, 0)}) {
    level.Press(corner);
    tick(2);
    level.Release(corner);
    tick(level.Frames(4));
    if (level.hero().state == game::PlayerState::Dead) {
      level.Click("btnRestart");
      tick(2);
    }
  }
  EXPECT_GT(shots, 20);
  EXPECT_EQ(unseen, 0);
}

TEST_P(BattleFaults, ARestartWithinTheDelayOfTheLastKillStartsALevelThatIsNotWon) {
  level.Boot();
  const int& completed = level.Count(game::SendType::LevelComplete);
  for (auto& enemy : level.enemies().enemies) enemy->SetDead();
  level.Wait(0.2f);
  level.Click("btnRestart");
  level.Wait(1.5f);
  EXPECT_EQ(completed, 0);
  EXPECT_NE(level.hero().state, game::PlayerState::Victory);
  level.Click("btnRestart");  // still the restart button, not the end button
  level.stage.Tick();

  // Won again in the restarted level, the announcement comes, once.
  for (auto& enemy : level.enemies().enemies) enemy->SetDead();
  level.Wait(0.45f);
  EXPECT_EQ(completed, 0);
  level.Wait(0.2f);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(level.hero().state, game::PlayerState::Victory);
}

// A rush through the enemy kills it; the shield raised again at once stops the hero beside the
// falling figure, whose bones come down around it.
TEST_P(BattleFaults, ARagdollFallingOntoTheHeroDoesNotPushIt) {
  level.Boot();
  game::Enemy& enemy = level.enemy(3);  // the one nearest the hero's start
  Vec3 spawn = enemy.transform().position();
  for (float lag : {0.0f, 0.03f, 0.06f, 0.09f}) {
    SCOPED_TRACE("shield raised " + std::to_string(lag) + " s after the kill");
    level.HoldThenRush({-2, 0, -8}, 0.05f);
    Vec3 at = level.hero().transform().position();
    Vec3 finger = at + glm::normalize(spawn - at) * 5.0f;
    level.Press(finger);
    level.stage.Tick(3);
    level.Release(finger);
    ASSERT_TRUE(level.stage.TickUntil([&] { return enemy.state == game::EnemyState::Dead; },
                                      level.Frames(3)));
    level.Wait(lag);
    level.Press(level.hero().transform().position() + Vec3(0, 0, 2));
    level.stage.Tick();
    ASSERT_EQ(level.hero().state, game::PlayerState::Defend);
    Vec3 held = level.hero().transform().position();
    float farthest = 0;
    for (int f = level.Frames(2); f > 0; --f) {
      level.stage.Tick();
      farthest = std::max(farthest, glm::distance(level.hero().transform().position(), held));
    }
    EXPECT_LT(farthest, 1e-4f);
    level.Release(held);
    level.Click("btnRestart");
    level.stage.Tick(2);
  }
}

TEST_P(BattleFaults, AnAimLineShowsOnlyWithItsPointsSet) {
  level.Boot();
  game::Enemy& enemy = level.enemy(3);  // in range of the hero's start
  game::RayProxy& ray = *enemy.ray;
  // Two aims: the first line and one shown again after a volley.
  for (int aim = 0; aim < 2; ++aim) {
    SCOPED_TRACE("aim " + std::to_string(aim));
    ASSERT_TRUE(level.stage.TickUntil([&] { return !ray.object().activeSelf(); }, level.Frames(6)));
    ASSERT_TRUE(level.stage.TickUntil([&] { return ray.object().activeSelf(); }, level.Frames(6)));
    Vec3 origin = ray.rayPos->transform().position();
    EXPECT_LT(glm::distance(ray.rayLine->GetPosition(0), origin), 1e-4f);
    Vec3 far = ray.rayLine->GetPosition(1);
    Vec3 along = glm::normalize(far - origin);
    EXPECT_GT(glm::dot(along, ray.rayPos->transform().forward()), 0.999f);
  }

  // The hero's line, on the frame of the press.
  game::RayProxy& hand = *level.hero().goRay;
  level.Press(level.hero().transform().position() + Vec3(0, 0, 3));
  level.stage.Tick();
  ASSERT_TRUE(hand.object().activeSelf());
  EXPECT_LT(glm::distance(hand.rayLine->GetPosition(0), hand.rayPos->transform().position()), 0.2f);
}

INSTANTIATE_TEST_SUITE_P(FrameSteps, BattleFaults,
                         ::testing::Values(1.0f / 120, 1.0f / 60, 1.0f / 50, 1.0f / 30),
                         [](const ::testing::TestParamInfo<float>& info) {
                           return "OneIn" + std::to_string(static_cast<int>(1 / info.param + 0.5f));
                         });

}  // namespace
}  // namespace app
