// The shield's shake on a bullet strike.
#include "game/battle/shield.h"

#include <gtest/gtest.h>

#include "engine/testing/stage.h"

namespace game {
namespace {

using engine::Vec3;

TEST(ShieldTest, AStrikeShakesOnceAStrikeDuringTheShakeDoesNotRestartItAndALaterOneShakesAgain) {
  engine::Stage stage;
  engine::SceneObject* o = stage.world().CreateObject("sheild");
  o->transform().SetPosition(Vec3(1, 2, 3));
  Shield* shield = o->Add<Shield>();
  EXPECT_FALSE(shield->isShake);
  shield->ShakePostion();
  EXPECT_TRUE(shield->isShake);
  stage.Tick(3);
  EXPECT_TRUE(shield->isShake);
  shield->ShakePostion();  // would restart a new 0.1 s shake from here
  stage.Tick(4);           // 7 frames: past the first shake's 0.1 s
  EXPECT_FALSE(shield->isShake);
  EXPECT_NEAR(glm::distance(o->transform().position(), Vec3(1, 2, 3)), 0, 1e-5);
  shield->ShakePostion();  // the kept shake, started again
  EXPECT_TRUE(shield->isShake);
  stage.Tick(7);
  EXPECT_FALSE(shield->isShake);
  EXPECT_NEAR(glm::distance(o->transform().position(), Vec3(1, 2, 3)), 0, 1e-5);
}

}  // namespace
}  // namespace game
