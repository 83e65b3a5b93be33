// Aim lines: from the origin forward to the first collider met, or to infinity.
#include "game/battle/ray_proxy.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/battle/hero_test_stage.h"

namespace game {
namespace {

using engine::Vec3;

class RayProxyTest : public HeroArena {
 protected:
  RayProxyTest() {
    engine::SceneObject* o = stage.world().CreateObject("line");
    o->transform().SetPosition(Vec3(0, 1, 0));
    line = o->Add<engine::LineRenderer>();
    ray = o->Add<RayProxy>();
  }
  engine::LineRenderer* line = nullptr;
  RayProxy* ray = nullptr;
};

TEST_F(RayProxyTest, TheLineEndsAtTheFirstColliderAheadOrAtInfinity) {
  EXPECT_EQ(ray->rayPos.get(), &ray->object());
  EXPECT_EQ(ray->rayLine.get(), line);
  // Toward a diagonal with nothing in the way: the far end lies exactly along the ray.
  ray->transform().SetEulerAngles(Vec3(0, 30, 0));
  stage.Tick();
  EXPECT_EQ(line->GetPosition(0), Vec3(0, 1, 0));
  EXPECT_TRUE(std::isinf(line->GetPosition(1).x) || std::isinf(line->GetPosition(1).z));
  auto drawn = line->DrawnPoints(camera);
  ASSERT_EQ(drawn.size(), 2u);
  Vec3 dir = glm::normalize(drawn[1] - drawn[0]);
  EXPECT_NEAR(glm::distance(dir, ray->transform().forward()), 0, 1e-3);
  // A wall ahead stops it.
  ray->transform().SetEulerAngles(Vec3(0, 0, 0));
  Block("Wall", 0, 5);
  stage.Tick();
  EXPECT_NEAR(glm::distance(line->GetPosition(1), Vec3(0, 1, 4.5f)), 0, 1e-3);
}

TEST_F(RayProxyTest, AimingOffFreezesTheLineAndWidthIsAFifth) {
  stage.Tick();
  ASSERT_TRUE(std::isinf(line->GetPosition(1).z));
  ray->SetRay(false);
  Block("Wall", 0, 5);
  stage.Tick();
  EXPECT_TRUE(std::isinf(line->GetPosition(1).z));
  ray->ChangeWidth(0.5f);
  EXPECT_FLOAT_EQ(line->startWidth, 0.1f);
  EXPECT_FLOAT_EQ(line->endWidth, 0.1f);
}

}  // namespace
}  // namespace game
