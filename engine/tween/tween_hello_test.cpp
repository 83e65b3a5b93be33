// Hello, tween: move an object to a point over a second and hear when it arrives; a tween whose
// object is destroyed ends without its callback.
#include <gtest/gtest.h>

#include "engine/testing/stage.h"
#include "engine/tween/tween_system.h"
#include "engine/tween/tweens.h"

namespace engine {
namespace {

TEST(TweenHello, AMoveArrivesAndCallsBackOnceAndAGoneTargetEndsSilently) {
  Stage stage(Stage::Options{.dt = 0.25f});
  SceneObject* ball = stage.world().CreateObject("ball");
  bool arrived = false;
  Tween move = tween::MoveLocal(ball->transform(), {4, 0, 0}, 1.0f,
                                {.ease = Ease::Linear, .onDone = [&] { arrived = true; }});
  stage.Tick(2);
  EXPECT_NEAR(ball->transform().localPosition().x, 2, 1e-4);
  EXPECT_TRUE(move.running());
  stage.Tick(2);
  EXPECT_EQ(ball->transform().localPosition(), Vec3(4, 0, 0));
  EXPECT_TRUE(arrived);
  EXPECT_FALSE(move.running());

  bool heard = false;
  Tween back =
      tween::MoveLocal(ball->transform(), {0, 0, 0}, 1.0f, {.onDone = [&] { heard = true; }});
  stage.world().Destroy(ball);
  stage.Tick(8);
  EXPECT_FALSE(back.running());
  EXPECT_FALSE(heard);
  EXPECT_EQ(TweenSystem::Of(stage.world()).runningCount(), 0u);
}

}  // namespace
}  // namespace engine
