/*
 * Checks a camera's conversions between screen, viewport and world space, its matrices and the
 * lookup of the main camera. The geometry tests place cameras through one helper and compare each
 * result with a value found another way: plain trigonometry, the inverse conversion or the
 * clip-space product. Several poses run in one world, so their cameras pile up there, and each
 * check goes through the reference the helper returned rather than through the main-camera lookup.
 */
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "engine/testing/stage.h"

namespace engine {
namespace {

struct Pose {
  const char* what;
  Vec3 position;
  Vec3 euler;
};

// Every pose is above the ground and pitched down, so its centre ray does reach y = 0. At 90
// degrees of pitch forward is parallel to world Y, the case where a view basis derived from world
// up breaks down.
const Pose kPoses[] = {
    {"steep, as the level's rig", {0, 26, -13.5f}, {65, 0, 0}},
    {"shallow and turned", {3, 4, -8}, {20, 35, 0}},
    {"straight down", {1, 30, 2}, {90, 0, 0}},
    {"rolled", {-2, 10, -10}, {45, -20, 10}},
};

Camera& MakeCamera(World& world, const Pose& pose, bool isMain = true) {
  SceneObject* o = world.CreateObject("camera");
  o->transform().SetPosition(pose.position);
  o->transform().SetEulerAngles(pose.euler);
  Camera* c = o->Add<Camera>();
  c->isMain = isMain;
  return *c;
}

// Where a ray meets the ground plane y = 0.
Vec3 OnGround(const Ray& ray) {
  // Solves origin.y + t * direction.y = 0, so the ray must not be level. A negative t would mean
  // the ground lies behind the origin.
  float t = -ray.origin.y / ray.direction.y;
  return ray.GetPoint(t);
}

TEST(Camera, TheScreenCentreRayHitsTheGroundPointTheCameraLooksAt) {
  Stage stage;
  Vec2 centre = Renderer::Of(stage.world()).screenSize() * 0.5f;
  for (const Pose& pose : kPoses) {
    Camera& c = MakeCamera(stage.world(), pose);
    Vec3 forward = c.transform().forward();
    // Forward.y is negative here, which makes the distance positive. The first pose, 26 up and
    // pitched 65 degrees, gives 26 / 0.906 = 28.7 units along forward.
    Vec3 lookedAt = pose.position + forward * (-pose.position.y / forward.y);
    Vec3 hit = OnGround(c.ScreenPointToRay(centre));
    EXPECT_NEAR(glm::distance(hit, lookedAt), 0, 1e-3f) << pose.what;
  }
}

TEST(Camera, ScreenRaysAndWorldToScreenAreInverses) {
  Stage stage;
  Vec2 size = Renderer::Of(stage.world()).screenSize();
  for (const Pose& pose : kPoses) {
    Camera& c = MakeCamera(stage.world(), pose);
    // Two opposite corners and two inner points, the latter off-centre on both axes so that a
    // swapped or mirrored axis shows up.
    for (Vec2 p : {Vec2(0, 0), size, Vec2(0.1f, 0.8f) * size, Vec2(0.9f, 0.3f) * size}) {
      Ray ray = c.ScreenPointToRay(p);
      EXPECT_NEAR(glm::length(ray.direction), 1, 1e-5f);
      Vec3 back = c.WorldToScreenPoint(ray.GetPoint(7));
      EXPECT_NEAR(back.x, p.x, 1e-2f) << pose.what;
      EXPECT_NEAR(back.y, p.y, 1e-2f) << pose.what;
      EXPECT_GT(back.z, 0) << pose.what;
    }
  }
}

TEST(Camera, WorldToViewportOfPointsOnInsideAndBehindTheView) {
  Stage stage;
  Camera& c = MakeCamera(stage.world(), {"at the origin, looking along +Z", {0, 0, 0}, {0, 0, 0}});
  // The field of view is vertical, so half the view's height at depth d is d * tanHalf: with 60
  // degrees and d = 10 that is 5.77. Half the width is this times the aspect.
  float tanHalf = std::tan(glm::radians(c.fieldOfView) * 0.5f);
  float d = 10;
  struct Case {
    const char* what;
    Vec3 world;
    Vec3 viewport;
  };
  const Case cases[] = {
      {"on the axis", {0, 0, d}, {0.5f, 0.5f, d}},
      {"on the top edge", {0, d * tanHalf, d}, {0.5f, 1, d}},
      {"on the right edge", {d * tanHalf * c.aspect(), 0, d}, {1, 0.5f, d}},
      {"bottom-left corner", {-d * tanHalf * c.aspect(), -d * tanHalf, d}, {0, 0, d}},
      {"inside, up and right",
       {1, 2, d},
       {0.5f + 0.5f / (d * tanHalf * c.aspect()), 0.5f + 1 / (d * tanHalf), d}},
  };
  for (const Case& k : cases) {
    Vec3 v = c.WorldToViewportPoint(k.world);
    EXPECT_NEAR(v.x, k.viewport.x, 1e-5f) << k.what;
    EXPECT_NEAR(v.y, k.viewport.y, 1e-5f) << k.what;
    EXPECT_NEAR(v.z, k.viewport.z, 1e-5f) << k.what;
  }
  EXPECT_LT(c.WorldToViewportPoint({0, 0, -5}).z, 0) << "behind: negative depth";
  // This point has depth 0, where a plain perspective divide would divide by zero; only finite x
  // and y are asked for, no particular value.
  Vec3 inPlane = c.WorldToViewportPoint({3, 0, 0});
  EXPECT_TRUE(std::isfinite(inPlane.x) && std::isfinite(inPlane.y)) << "no division by zero";
}

// The renderer draws with projectionMatrix * viewMatrix; the conversions must land where the
// GPU puts the point.
TEST(Camera, ConversionsAgreeWithTheMatricesTheRendererDrawsWith) {
  Stage stage;
  for (const Pose& pose : kPoses) {
    Camera& c = MakeCamera(stage.world(), pose);
    Mat4 clipFromWorld = c.projectionMatrix() * c.viewMatrix();
    for (Vec3 p : {Vec3(0, 0, 0), Vec3(2, 1, 3), Vec3(-4, 0.5f, 9)}) {
      Vec4 clip = clipFromWorld * Vec4(p, 1);
      // Dividing by w gives -1..1 across the view, and halving and adding 0.5 maps that to the
      // viewport's 0..1.
      Vec2 fromGpu = Vec2(clip) / clip.w * 0.5f + 0.5f;
      Vec3 v = c.WorldToViewportPoint(p);
      EXPECT_NEAR(v.x, fromGpu.x, 1e-4f) << pose.what;
      EXPECT_NEAR(v.y, fromGpu.y, 1e-4f) << pose.what;
      EXPECT_NEAR(c.ViewportToWorldPoint(v).x, p.x, 1e-3f) << pose.what;
      EXPECT_NEAR(c.ViewportToWorldPoint(v).z, p.z, 1e-3f) << pose.what;
    }
  }
}

TEST(Camera, AspectFollowsTheScreenSizeTheRunWasGiven) {
  WorldOptions wide;
  wide.windowWidth = 960;
  wide.windowHeight = 540;
  // The size is part of the options a world is built with, so this test makes its own world
  // instead of using a Stage.
  World world(wide);
  Camera& c = MakeCamera(world, kPoses[0]);
  EXPECT_FLOAT_EQ(c.aspect(), 960.0f / 540.0f);
  EXPECT_EQ(c.screenSize(), Vec2(960, 540));
}

TEST(Camera, MainIsTheActiveCameraMarkedMain) {
  Stage stage;
  World& world = stage.world();
  EXPECT_EQ(Camera::Main(world), nullptr);
  MakeCamera(world, kPoses[1], false);
  EXPECT_EQ(Camera::Main(world), nullptr) << "an unmarked camera is not the main one";
  Camera& main = MakeCamera(world, kPoses[0], true);
  EXPECT_EQ(Camera::Main(world), &main);
  main.object().SetActive(false);
  EXPECT_EQ(Camera::Main(world), nullptr);
  main.object().SetActive(true);
  EXPECT_EQ(Camera::Main(world), &main);
  world.Destroy(&main.object());
  // The lookup is checked after a tick, so the test does not ask for the camera to be gone as soon
  // as Destroy returns.
  stage.Tick();
  EXPECT_EQ(Camera::Main(world), nullptr);
}

}  // namespace
}  // namespace engine
