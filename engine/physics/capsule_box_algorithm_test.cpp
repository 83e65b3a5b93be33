// The capsule-box contacts against Bullet's own convex test on the same shapes, and what the
// step makes of them: capsules and balls landing on a box floor, lying still and going to sleep.
#include "engine/physics/capsule_box_algorithm.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/physics/physics_test_scene.h"
#include "engine/physics/time_of_impact.h"
#include "engine/testing/stage.h"

namespace engine {
namespace {

struct Draw {
  uint32_t state;
  float Between(float lo, float hi) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return lo + (hi - lo) * static_cast<float>(state % 100000) / 100000.0f;
  }
};

// Random boxes and capsules (spheres among them) near and touching one another, turned every
// way: the nearest contact has Bullet's distance and normal.
TEST(CapsuleBoxAlgorithmTest, NearestContactAgreesWithBulletsConvexTest) {
  Draw draw{12345};
  int compared = 0;
  for (int i = 0; i < 2000; ++i) {
    btVector3 half(draw.Between(0.1f, 3), draw.Between(0.1f, 3), draw.Between(0.1f, 3));
    btBoxShape box(half);
    float radius = draw.Between(0.03f, 0.4f);
    float segment = i % 4 == 0 ? 0 : draw.Between(0.05f, 1.2f);
    btCapsuleShape capsule(radius, segment);
    btQuaternion boxTurn(draw.Between(-1, 1), draw.Between(-1, 1), draw.Between(-1, 1),
                         draw.Between(-1, 1));
    btQuaternion capsuleTurn(draw.Between(-1, 1), draw.Between(-1, 1), draw.Between(-1, 1),
                             draw.Between(-1, 1));
    btTransform boxPose(boxTurn.normalized(), btVector3(draw.Between(-2, 2), 0, 0));
    // Somewhere just outside or just inside one of the box's sides, corners and edges included.
    btVector3 at(draw.Between(-1.3f, 1.3f) * half.x(), draw.Between(-1.3f, 1.3f) * half.y(),
                 draw.Between(-1.3f, 1.3f) * half.z());
    int side = i % 3;
    at[side] = (i % 2 ? 1 : -1) * (half[side] + radius + draw.Between(-0.6f, 1.0f) * radius);
    btTransform capsulePose(capsuleTurn.normalized(), boxPose(at));

    // Bullet's GJK: the distance, and the normal from the box towards the capsule.
    btPointCollector bullet = ClosestPoints(capsule, capsulePose, box, boxPose);
    btVector3 a = boxPose.invXform(capsulePose(btVector3(0, segment / 2, 0)));
    btVector3 b = boxPose.invXform(capsulePose(btVector3(0, -segment / 2, 0)));
    CapsuleBoxAlgorithm::Touch touches[3];
    int count = CapsuleBoxAlgorithm::Touches(a, b, radius, box.getHalfExtentsWithoutMargin(),
                                             box.getMargin(), 10, touches);
    ASSERT_TRUE(bullet.m_hasResult) << i;
    ASSERT_GE(count, 1) << i;
    // EPA's depth is Bullet's own estimate; well inside, the two may pick other faces.
    if (bullet.m_distance < -0.5f * radius) continue;
    ++compared;
    EXPECT_NEAR(touches[0].distance, bullet.m_distance, 2e-3f) << i;
    btVector3 normal = boxPose.getBasis() * touches[0].normal;
    if (bullet.m_distance > 1e-3f) {
      EXPECT_GT(normal.dot(bullet.m_normalOnBInWorld), 0.99f) << i;
    }
    btVector3 onBox = boxPose(touches[0].onBox);
    EXPECT_LT(onBox.distance(bullet.m_pointInWorld), 0.05f) << i;
  }
  EXPECT_GT(compared, 1200);
}

// Lying along a face, a capsule touches at both ends; end on, at its one nearest end; out of
// reach, not at all.
TEST(CapsuleBoxAlgorithmTest, TouchesAtTheEndsThatReachTheBox) {
  const btVector3 inner(1, 1, 1);
  struct Case {
    const char* name;
    btVector3 a, b;
    int touches;
  };
  const Case cases[] = {
      {"lying along the top", {-0.5f, 1.2f, 0}, {0.5f, 1.2f, 0}, 2},
      {"tilted on the top", {-0.5f, 1.2f, 0}, {0.5f, 1.5f, 0}, 1},
      {"standing on the top", {0, 1.2f, 0}, {0, 2.2f, 0}, 1},
      {"hanging over an edge", {1.6f, 1.2f, 0}, {0.6f, 1.2f, 0}, 1},
      {"out of reach", {-0.5f, 1.5f, 0}, {0.5f, 1.5f, 0}, 0},
  };
  for (const Case& c : cases) {
    CapsuleBoxAlgorithm::Touch t[3];
    int n = CapsuleBoxAlgorithm::Touches(c.a, c.b, 0.2f, inner, 0, 0.02f, t);
    EXPECT_EQ(n, c.touches) << c.name;
    for (int i = 0; i < n; ++i) {
      EXPECT_NEAR(t[i].onBox.y(), 1, 1e-5f) << c.name;
      EXPECT_NEAR(t[i].normal.y(), 1, 1e-5f) << c.name;
    }
  }
}

// In a world: a capsule lying, a capsule standing and a ball dropped on a box floor come to
// rest on its top, touching it once, and sleep half a second later (velocities cleared).
TEST(CapsuleBoxAlgorithmTest, ShapesDroppedOnABoxFloorRestOnItAndSleep) {
  using namespace physics_test;
  Stage stage;
  World& w = stage.world();
  Ground(w);
  SceneObject* lying = Place(w, "lying", {0, 1, 0}, Body::Dynamic);
  auto* lyingCapsule = lying->Add<CapsuleCollider>();
  lyingCapsule->radius = 0.1f;
  lyingCapsule->height = 0.8f;
  lyingCapsule->direction = 0;
  SceneObject* standing = Place(w, "standing", {3, 1, 0}, Body::Dynamic);
  auto* standingCapsule = standing->Add<CapsuleCollider>();
  standingCapsule->radius = 0.2f;
  standingCapsule->height = 1;
  standing->Get<RigidBody>()->freezeRotationX = true;
  standing->Get<RigidBody>()->freezeRotationZ = true;
  SceneObject* ball = Ball(w, "ball", {-3, 1, 0}, 0.25f, Body::Dynamic);
  stage.Tick(90);  // 1.5 s: landed within half a second
  EXPECT_NEAR(lying->transform().position().y, 0.1f, 0.01f);
  EXPECT_NEAR(standing->transform().position().y, 0.5f, 0.01f);
  EXPECT_NEAR(ball->transform().position().y, 0.25f, 0.01f);
  for (SceneObject* o : {lying, standing, ball}) {
    EXPECT_EQ(o->Get<RigidBody>()->velocity(), Vec3(0)) << o->name();
    EXPECT_EQ(o->Get<EventLog>()->collisions, std::vector<std::string>{"ground"}) << o->name();
  }
}

}  // namespace
}  // namespace engine
