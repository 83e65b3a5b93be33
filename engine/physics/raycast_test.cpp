#include <gtest/gtest.h>

#include <functional>

#include "engine/physics/physics_test_scene.h"
#include "engine/testing/stage.h"

namespace engine {
namespace {

using namespace physics_test;

// Turns a miss into the word "nothing", so a table of cases can expect hits and misses in the same
// column and a failure prints readable names.
std::string HitName(const std::optional<RaycastHit>& hit) {
  return hit ? hit->collider->object().name() : "nothing";
}

// Along +X from the origin: a trigger, a box on the layer ray casts ignore, a wall on its own
// layer, then the ground's layer.
TEST(RaycastTest, LayerMasksAndTriggers) {
  Stage stage;
  World& w = stage.world();
  const Settings& s = w.settings();
  Box(w, "trigger", {2, 0, 0}, {1, 1, 1}, Body::None, true);
  Box(w, "ignored", {4, 0, 0}, {1, 1, 1})->SetLayer(s.LayerIndex("IgnoreRaycast"));
  Box(w, "wall", {6, 0, 0}, {1, 1, 1})->SetLayer(s.LayerIndex("Wall"));
  Box(w, "floor", {8, 0, 0}, {1, 1, 1})->SetLayer(s.LayerIndex("Ground"));
  struct Case {
    std::optional<uint32_t> mask;
    bool hitTriggers;
    const char* expected;
    float distance;
  };
  // The boxes are 1 wide, so each is met half a unit before its centre: the wall at 6 gives 5.5.
  // Passing no mask skips the IgnoreRaycast box, while the explicit mask ~0u includes it and meets
  // it at 3.5. A mask of 0 is not the same as no mask: it matches no layer.
  const Case cases[] = {
      {std::nullopt, true, "trigger", 1.5f},
      {std::nullopt, false, "wall", 5.5f},
      {~0u, false, "ignored", 3.5f},
      {s.LayerMask({"Ground"}), true, "floor", 7.5f},
      {s.LayerMask({"Ground", "Wall"}), true, "wall", 5.5f},
      {s.LayerMask({"UI"}), true, "nothing", 0},
      {0u, true, "nothing", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    auto hit =
        Physics(w).Raycast({0, 0, 0}, {1, 0, 0}, PhysicsWorld::kInfinity, c.mask, c.hitTriggers);
    EXPECT_EQ(HitName(hit), c.expected);
    // The distance in the rows that expect "nothing" is a filler and is not compared.
    if (!hit) continue;
    EXPECT_NEAR(hit->distance, c.distance, 1e-5f);
  }
}

TEST(RaycastTest, InfiniteAndLimitedDistance) {
  Stage stage;
  World& w = stage.world();
  Box(w, "far", {1000, 0, 0}, {1, 1, 1});
  PhysicsWorld& physics = Physics(w);
  struct Case {
    Vec3 direction;
    float maxDistance;
    const char* expected;
  };
  // The near face stands at 1000 - 0.5 = 999.5, so a limit of 999.6 just reaches it and 999.4 just
  // falls short. The direction of length 2 must still report 999.5, which shows that distances are
  // in world units and not multiples of the direction. A zero direction or a zero limit is a miss,
  // not an error.
  const Case cases[] = {
      {{1, 0, 0}, PhysicsWorld::kInfinity, "far"},
      {{2, 0, 0}, 999.6f, "far"},  // any length of direction
      {{1, 0, 0}, 999.4f, "nothing"},
      {{-1, 0, 0}, PhysicsWorld::kInfinity, "nothing"},
      {{0, 0, 0}, PhysicsWorld::kInfinity, "nothing"},
      {{1, 0, 0}, 0, "nothing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.direction.x << " " << c.maxDistance);
    auto hit = physics.Raycast({0, 0, 0}, c.direction, c.maxDistance);
    EXPECT_EQ(HitName(hit), c.expected);
    if (!hit) continue;
    // The tolerance is wider than in the other tests because floats near 1000 are about 6e-5
    // apart.
    EXPECT_NEAR(hit->distance, 999.5f, 1e-3f);
    EXPECT_NEAR(hit->point.x, 999.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.x, -1, 1e-5f);
  }
}

TEST(RaycastTest, ExactPointAndNormalOnEveryShape) {
  Stage stage;
  World& w = stage.world();
  // A box turned 45 degrees about Y, met on one of its slanted faces.
  SceneObject* turned = Box(w, "turned", {0, 0, 10}, {2, 2, 2});
  turned->transform().SetEulerAngles({0, 45, 0});
  Ball(w, "ball", {10, 0, 0}, 1);
  SceneObject* capsule = Place(w, "capsule", {0, 10, 0}, Body::None);
  auto* cap = capsule->Add<CapsuleCollider>();
  cap->radius = 0.5f;
  cap->height = 3;
  // Lays the capsule along X: the expected tip at x = 1.5 is half the height of 3, so the height
  // includes the round caps.
  cap->direction = 0;
  SceneObject* hero = Place(w, "hero", {-10, 0, 0}, Body::Dynamic);
  BodyOf(hero).useGravity = false;
  Box(w, "shield", {1, 0, 0}, {0.2f, 1, 1}, Body::None, false, hero);
  SceneObject* scaled = Ball(w, "scaled", {0, -10, 0}, 0.5f);
  scaled->transform().SetLocalScale(Vec3(4));

  struct Case {
    const char* expected;
    Vec3 origin, direction, point, normal;
  };
  const float r2 = std::sqrt(2.0f);
  // Expected points follow from the shapes. The turned box has its nearest corner at z = 10 - r2,
  // and its face recedes by as much as x grows, hence 10.5 - r2 at x = 0.5. The ball of radius 1
  // is met 0.6 off its axis, so 0.8 before its centre. The shield sits at -10 + 1 with half a
  // thickness of 0.1, giving -8.9. The scaled ball has radius 0.5 * 4 = 2, so its top is at -8.
  const Case cases[] = {
      {"turned", {0.5f, 0, 0}, {0, 0, 1}, {0.5f, 0, 10.5f - r2}, {1 / r2, 0, -1 / r2}},
      {"ball", {0, 0.6f, 0}, {1, 0, 0}, {10 - 0.8f, 0.6f, 0}, {-0.8f, 0.6f, 0}},
      {"capsule", {0, 0, 0}, {0, 1, 0}, {0, 9.5f, 0}, {0, -1, 0}},    // the side wall
      {"capsule", {5, 10, 0}, {-1, 0, 0}, {1.5f, 10, 0}, {1, 0, 0}},  // a cap's tip
      {"shield", {0, 0, 0}, {-1, 0, 0}, {-8.9f, 0, 0}, {1, 0, 0}},    // a body's child
      {"scaled", {0, 0, 0}, {0, -1, 0}, {0, -8, 0}, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    auto hit = Physics(w).Raycast(c.origin, c.direction);
    // Must be an ASSERT: the lines below read through `hit`, which is empty on a miss.
    ASSERT_EQ(HitName(hit), c.expected);
    EXPECT_NEAR(glm::length(hit->point - c.point), 0, 1e-4f);
    EXPECT_NEAR(glm::length(hit->normal - c.normal), 0, 1e-4f);
    EXPECT_NEAR(hit->distance, glm::length(c.point - c.origin), 1e-4f);
  }
}

TEST(RaycastTest, SeesTheSceneAsItIsAtTheMomentOfTheCall) {
  Stage stage;
  World& w = stage.world();
  PhysicsWorld& physics = Physics(w);
  SceneObject* box = Box(w, "box", {5, 0, 0}, {1, 1, 1});
  EXPECT_EQ(HitName(physics.Raycast({0, 0, 0}, {1, 0, 0})), "box");  // before any step

  // No tick follows this move, nor the changes to the trigger flag and the active state below, so
  // each query has to pick them up itself.
  box->transform().SetPosition({0, 0, 5});
  EXPECT_EQ(HitName(physics.Raycast({0, 0, 0}, {0, 0, 1})), "box");
  EXPECT_EQ(HitName(physics.Raycast({0, 0, 0}, {1, 0, 0})), "nothing");

  box->Get<Collider>()->SetTrigger(true);
  EXPECT_EQ(HitName(physics.Raycast({0, 0, 0}, {0, 0, 1}, 10, std::nullopt, false)), "nothing");
  box->SetActive(false);
  EXPECT_EQ(HitName(physics.Raycast({0, 0, 0}, {0, 0, 1})), "nothing");

  // A body that fell during the steps is found where it fell to.
  SceneObject* ball = Ball(w, "ball", {20, 10, 0}, 0.5f, Body::Dynamic);
  stage.Tick(30);
  // Cast upwards from far below, so the ray meets the underside, one radius (0.5) under the ball's
  // centre.
  auto hit = physics.Raycast({20, -50, 0}, {0, 1, 0});
  ASSERT_EQ(HitName(hit), "ball");
  EXPECT_NEAR(hit->point.y, ball->transform().position().y - 0.5f, 1e-4f);
}

// Ray casts bring only what changed up to date: every kind of change between two casts, with no
// step between them, must be seen by the second.
TEST(RaycastTest, SeesEachChangeMadeBetweenTwoCasts) {
  Stage stage;
  World& w = stage.world();
  PhysicsWorld& physics = Physics(w);
  SceneObject* holder = Place(w, "holder", {0, 0, 0}, Body::None);
  SceneObject* box = Box(w, "box", {5, 0, 0}, {1, 1, 1}, Body::Dynamic, false, holder);
  BodyOf(box).useGravity = false;
  SceneObject* child = Box(w, "child", {0, 0, 3}, {1, 1, 1}, Body::None, false, box);
  SceneObject* wall = Box(w, "wall", {0, 5, 0}, {1, 1, 1});
  stage.Tick(3);
  auto along = [&](const Vec3& dir) { return HitName(physics.Raycast({0, 0, 0}, dir)); };
  ASSERT_EQ(along({1, 0, 0}), "box");
  ASSERT_EQ(along({5, 0, 3}), "child");  // a solid child collider is part of the body

  holder->transform().SetPosition({0, 0, -5});  // moved through an ancestor without a body
  EXPECT_EQ(along({1, 0, -1}), "box");
  EXPECT_EQ(along({1, 0, 0}), "nothing");
  EXPECT_EQ(along({5, 0, -2}), "child");

  child->transform().SetLocalPosition({0, 3, 0});  // a part moved within its body
  EXPECT_EQ(along({5, 3, -5}), "child");

  child->SetParent(wall, false);  // and moved to another parent, above the wall
  EXPECT_EQ(along({5, 3, -5}), "nothing");
  EXPECT_EQ(along({0, 1, 0}), "wall");
  wall->SetLayer(w.settings().LayerIndex("IgnoreRaycast"));
  EXPECT_EQ(along({0, 1, 0}), "child");

  box->Get<Collider>()->SetTrigger(true);
  EXPECT_EQ(HitName(physics.Raycast({0, 0, 0}, {1, 0, -1}, 20, std::nullopt, false)), "nothing");
  box->Get<Collider>()->SetTrigger(false);
  BodyOf(box).SetKinematic(true);
  box->transform().SetPosition({0, 0, 7});
  EXPECT_EQ(along({0, 0, 1}), "box");

  SceneObject* late = Box(w, "late", {-4, 0, 0}, {1, 1, 1});  // made after the last step
  EXPECT_EQ(along({-1, 0, 0}), "late");
  late->SetActive(false);
  EXPECT_EQ(along({-1, 0, 0}), "nothing");
  stage.Tick();
  EXPECT_EQ(along({0, 0, 1}), "box");
}

// A falling body's pose is written to its transform after each step, a move that leaves its body
// and solid parts up to date, so that no ray cast hands it over again. A change made after that
// write must still be seen.
TEST(RaycastTest, SeesAChangeMadeAfterAStepWroteTheBodysPose) {
  struct Case {
    const char* name;
    std::function<void(SceneObject& ball)> change;
    Vec3 origin, direction;
    bool hitTriggers;
    const char* expected;
  };
  const Case cases[] = {
      {"nothing changed", [](SceneObject&) {}, {0, -50, 0}, {0, 1, 0}, true, "ball"},
      {"moved by code",
       [](SceneObject& b) {
         b.transform().SetPosition({6, 0, 0});
       },
       {6, -50, 0},
       {0, 1, 0},
       true,
       "ball"},
      {"moved through its parent",
       [](SceneObject& b) {
         b.parent()->transform().SetPosition({0, 0, 6});
       },
       {0, -50, 6},
       {0, 1, 0},
       true,
       "ball"},
      {"another layer",
       [](SceneObject& b) { b.SetLayer(b.world().settings().LayerIndex("IgnoreRaycast")); },
       {0, -50, 0},
       {0, 1, 0},
       true,
       "nothing"},
      {"made a trigger",
       [](SceneObject& b) { b.Get<Collider>()->SetTrigger(true); },
       {0, -50, 0},
       {0, 1, 0},
       false,
       "nothing"},
      {"made kinematic and moved",
       [](SceneObject& b) {
         b.Get<RigidBody>()->SetKinematic(true);
         b.transform().SetPosition({-6, 0, 0});
       },
       {-6, -50, 0},
       {0, 1, 0},
       true,
       "ball"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Stage stage;
    World& w = stage.world();
    SceneObject* holder = Place(w, "holder", {0, 0, 0}, Body::None);
    SceneObject* ball = Ball(w, "ball", {0, 10, 0}, 0.5f, Body::Dynamic, false, holder);
    stage.Tick(10);
    ASSERT_LT(ball->transform().position().y, 10);  // falling: written after every step
    c.change(*ball);
    EXPECT_EQ(HitName(Physics(w).Raycast(c.origin, c.direction, PhysicsWorld::kInfinity,
                                         std::nullopt, c.hitTriggers)),
              c.expected);
  }
  // A trigger on the body's own object follows it there as soon as the step has moved it.
  Stage stage;
  World& w = stage.world();
  SceneObject* ball = Ball(w, "ball", {0, 10, 0}, 0.5f, Body::Dynamic);
  auto* halo = ball->Add<SphereCollider>();
  halo->radius = 1;
  halo->isTrigger = true;
  stage.Tick(10);
  auto hit = Physics(w).Raycast({0, -50, 0}, {0, 1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, halo);
  EXPECT_NEAR(hit->point.y, ball->transform().position().y - 1, 1e-4f);
}

TEST(RaycastTest, RayStartingInsideAColliderPassesThroughIt) {
  Stage stage;
  World& w = stage.world();
  Box(w, "around", {0, 0, 0}, {2, 2, 2});
  Box(w, "beyond", {5, 0, 0}, {1, 1, 1});
  // The origin lies within the first box, which spans -1 to 1, and its far wall does not count as
  // a hit either.
  EXPECT_EQ(HitName(Physics(w).Raycast({0, 0, 0}, {1, 0, 0})), "beyond");
}

// A body's collider swept ahead: what it meets on the way, nearest first, without its own body's
// colliders, triggers only when asked, and a wall it touches only when moving into it.
TEST(RaycastTest, ACollidersSweepMeetsWhatLiesAheadNearestFirst) {
  Stage stage;
  World& w = stage.world();
  Box(w, "far", {6, 0, 0}, {0.2f, 3, 3});
  Box(w, "near", {3, 0, 0}, {0.2f, 3, 3});
  Box(w, "zone", {2, 0, 0}, {0.2f, 3, 3}, Body::None, true);
  SceneObject* runner = Ball(w, "runner", {0, 0, 0}, 0.5f, Body::Dynamic);
  // Without gravity the tick below leaves the runner at the origin, where the expected distances
  // are measured from.
  BodyOf(runner).useGravity = false;
  // Its near face is at 0.9, only 0.4 ahead of the ball, so it would come first in the list if the
  // body's own colliders counted.
  Box(w, "own part", {1, 0, 0}, {0.2f, 0.2f, 0.2f}, Body::None, false, runner);
  Collider& ball = *runner->Get<Collider>();
  stage.Tick(1);
  PhysicsWorld& physics = Physics(w);

  std::vector<RaycastHit> hits = physics.SweepCollider(ball, {1, 0, 0}, 10);
  // The ball stops one radius before a wall's face: 3 - 0.1 - 0.5 = 2.4 for the near one and 5.4
  // for the far one. A sweep of length 2 therefore ends short of both.
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].collider->object().name(), "near");
  EXPECT_NEAR(hits[0].distance, 3 - 0.1f - 0.5f, 0.01f);
  EXPECT_EQ(hits[1].collider->object().name(), "far");
  EXPECT_NEAR(hits[1].distance, 6 - 0.1f - 0.5f, 0.01f);
  hits = physics.SweepCollider(ball, {1, 0, 0}, 10, std::nullopt, /*hitTriggers=*/true);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].collider->object().name(), "zone");
  EXPECT_TRUE(physics.SweepCollider(ball, {1, 0, 0}, 2).empty());  // short of the wall

  // Touching the near wall: into it it is met at once, along it or away from it not at all.
  runner->transform().SetPosition({3 - 0.1f - 0.5f, 0, 0});
  hits = physics.SweepCollider(ball, {1, 0, 0}, 1);
  ASSERT_FALSE(hits.empty());
  EXPECT_NEAR(hits[0].distance, 0, 0.01f);
  EXPECT_TRUE(physics.SweepCollider(ball, {0, 0, 1}, 1).empty());
  EXPECT_TRUE(physics.SweepCollider(ball, {-1, 0, 0}, 1).empty());
}

}  // namespace
}  // namespace engine
