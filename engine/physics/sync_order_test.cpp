// Every path that brings the simulation up to date (the step's, and the one a ray cast takes)
// hands Bullet the same objects in the same order, so what two runs may differ in without
// meaning to (the order pooled objects are taken in, ray casts that hit nothing, objects
// switched off and on before they took part) leaves every body where the other run has it, bit
// for bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "engine/physics/physics_test_scene.h"
#include "engine/testing/stage.h"

namespace engine {
namespace {

using namespace physics_test;

Stage::Options StepPerFrame() {
  Stage::Options o;
  o.dt = 0.02f;
  return o;
}

// Every bit of the bodies' poses and velocities, in a fixed order.
std::vector<uint32_t> Bits(const std::vector<SceneObject*>& objects) {
  std::vector<uint32_t> bits;
  auto add = [&](float f) {  // the web build's library has no std::bit_cast
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    bits.push_back(b);
  };
  for (SceneObject* o : objects) {
    const Transform& t = o->transform();
    for (int i = 0; i < 3; ++i) add(t.position()[i]);
    for (int i = 0; i < 4; ++i) add(t.rotation()[i]);
    for (int i = 0; i < 3; ++i) add(BodyOf(o).velocity()[i]);
  }
  return bits;
}

// Six boxes in a loose pile that keeps them touching one another as they settle.
std::vector<SceneObject*> Pile(World& w) {
  Ground(w);
  std::vector<SceneObject*> boxes;
  for (int i = 0; i < 6; ++i) {
    Vec3 at{0.55f * static_cast<float>(i % 3) - 0.5f, 0.6f + 1.05f * static_cast<float>(i / 3),
            0.1f * static_cast<float>(i % 2)};
    boxes.push_back(Box(w, "box" + std::to_string(i), at, {1, 1, 1}, Body::Dynamic));
  }
  return boxes;
}

void MissedRaycast(World& w) {
  ASSERT_FALSE(Physics(w).Raycast({500, 500, 500}, {0, 1, 0}, 10).has_value());
}

// Boxes switched off in one frame and taken back last first in the next; a ray cast that hits
// nothing between taking them back and the step must not change where they land.
TEST(SyncOrderTest, SixBoxesTakenBackLastFirstLandAlikeWithAMissedRayCast) {
  auto run = [](bool castRay) {
    Stage stage(StepPerFrame());
    World& w = stage.world();
    std::vector<SceneObject*> boxes = Pile(w);
    stage.Tick(30);
    for (SceneObject* b : boxes) b->SetActive(false);
    stage.Tick(1);
    for (auto it = boxes.rbegin(); it != boxes.rend(); ++it) (*it)->SetActive(true);
    if (castRay) MissedRaycast(w);
    stage.Tick(120);
    return Bits(boxes);
  };
  EXPECT_TRUE(run(true) == run(false)) << "the ray cast moved where the boxes land";
}

// What two runs of the same play may differ in, each alone and all together.
struct Variation {
  const char* name;
  bool reversePoolOrder = false;  // pooled boxes are taken back in another order
  // Ray casts that hit nothing, between a frame's changes and its step and between steps. (One
  // cast between two changes of a frame hands Bullet the first before the second, as it must to
  // see it; the step alone hands both in its order. Such runs may differ.)
  bool missedRayCasts = false;
  bool switchedOffBefore = false;  // every box switched off and on again before the first step
};

std::vector<uint32_t> Play(const Variation& v) {
  Stage stage(StepPerFrame());
  World& w = stage.world();
  std::vector<SceneObject*> boxes = Pile(w);
  auto cast = [&] {
    if (v.missedRayCasts) MissedRaycast(w);
  };
  // A body of three parts beside the pile, whose parts are switched off and taken back too.
  SceneObject* rack = Place(w, "rack", {2.5f, 1.0f, 0}, Body::Dynamic);
  std::vector<SceneObject*> parts;
  for (int i = 0; i < 3; ++i)
    parts.push_back(
        Box(w, "part" + std::to_string(i), {2.0f + 0.6f * static_cast<float>(i), 1.0f, 0},
            {0.5f, 0.5f + 0.2f * static_cast<float>(i), 0.5f}, Body::None, false, rack));
  if (v.switchedOffBefore) {
    for (SceneObject* b : boxes) b->SetActive(false);
    for (auto it = boxes.rbegin(); it != boxes.rend(); ++it) (*it)->SetActive(true);
  }
  std::vector<SceneObject*> pooled{boxes[1], boxes[3], boxes[5]};
  for (int frame = 0; frame < 160; ++frame) {
    if (frame == 20) {
      for (SceneObject* b : pooled) b->SetActive(false);
      for (SceneObject* p : parts) p->SetActive(false);
    }
    if (frame == 40) {
      std::vector<SceneObject*> order = parts;
      if (v.reversePoolOrder) std::reverse(order.begin(), order.end());
      for (SceneObject* p : order) p->SetActive(true);
    }
    if (frame == 40 || frame == 90) {
      // Taken from the pool and dropped onto the pile, each where its turn puts it.
      std::vector<SceneObject*> order = pooled;
      if (v.reversePoolOrder) std::reverse(order.begin(), order.end());
      for (SceneObject* b : order) {
        size_t turn = std::find(pooled.begin(), pooled.end(), b) - pooled.begin();
        b->transform().SetPosition({0.3f * static_cast<float>(turn) - 0.3f, 3.0f, 0});
        b->SetActive(true);
      }
    }
    if (frame == 60) {
      for (SceneObject* b : pooled) b->SetActive(false);
    }
    if (frame % 10 == 5) {
      // Moved by code, as the game places what it picks up.
      boxes[0]->transform().SetPosition({-1.5f, 1.0f + 0.01f * static_cast<float>(frame), 0});
    }
    cast();  // after the frame's changes, before its step
    stage.Tick(1);
    cast();
  }
  boxes.push_back(rack);
  return Bits(boxes);
}

TEST(SyncOrderTest, RunsThatMayDifferOnlyInWhatMustNotMatterEndAlike) {
  const std::vector<uint32_t> plain = Play({"plain"});
  const Variation variations[] = {
      {"pool order", true, false, false},
      {"missed ray casts", false, true, false},
      {"pool order and missed ray casts", true, true, false},
      {"switched off and on before the first step", false, false, true},
      {"switched off before, missed ray casts", false, true, true},
      {"all together", true, true, true},
  };
  for (const Variation& v : variations) EXPECT_TRUE(Play(v) == plain) << v.name;
}

}  // namespace
}  // namespace engine
