// Bodies that collide with nothing (a living figure's bones) stop being looked at by the step;
// what they must keep: the velocity their motion gives them, bit for bit as a body the step looks
// at, and every setter or change to their parts seen at once.

#include <gtest/gtest.h>

#include "engine/physics/physics_test_scene.h"
#include "engine/testing/stage.h"

namespace engine {
namespace {

using namespace physics_test;

// A bone as a living figure carries it: kinematic, with a trigger capsule.
SceneObject* Bone(World& w, const std::string& name, const Vec3& at,
                  SceneObject* parent = nullptr) {
  SceneObject* bone = Place(w, name, at, Body::Kinematic, parent);
  auto* capsule = bone->Add<CapsuleCollider>();
  capsule->radius = 0.1f;
  capsule->height = 0.6f;
  capsule->isTrigger = true;
  return bone;
}

void ExpectSameBits(const Vec3& a, const Vec3& b, int step) {
  EXPECT_EQ(a.x, b.x) << "step " << step;
  EXPECT_EQ(a.y, b.y) << "step " << step;
  EXPECT_EQ(a.z, b.z) << "step " << step;
}

// Two bones moved alike, one seen by the step and one colliding with nothing (it meets nothing,
// so the twins do not meet either). Their velocities stay the same bit for bit, while moving,
// standing still and read at any time, and so do their falls once both are let go.
TEST(FollowerTest, AnUnseenBoneKeepsTheVelocityItsMotionGivesIt) {
  Stage stage;
  World& w = stage.world();
  SceneObject* figure = w.CreateObject("figure");
  SceneObject* seen = Bone(w, "seen", {0, 1, 0}, figure);
  SceneObject* unseen = Bone(w, "unseen", {0, 1, 0}, figure);
  BodyOf(unseen).SetColliding(false);
  for (int step = 0; step < 40; ++step) {
    if (step < 15 || step >= 25) {  // a stretch standing still between two motions
      figure->transform().SetPosition({0.05f * step, 0.02f * step * step, 0});
      for (SceneObject* b : {seen, unseen})
        b->transform().SetLocalEulerAngles({3.0f * step, 0, 7.0f * step});
    }
    stage.Tick();
    if (step > 2) {
      EXPECT_EQ(Physics(w).followerCount(), 1u) << "step " << step;
    }
    if (step % 3 == 0) {  // read now and then, or not at all
      ExpectSameBits(BodyOf(seen).velocity(), BodyOf(unseen).velocity(), step);
      ExpectSameBits(BodyOf(seen).angularVelocity(), BodyOf(unseen).angularVelocity(), step);
    }
  }
  EXPECT_GT(glm::length(BodyOf(unseen).velocity()), 0.5f);

  // Death: let go, both start from the velocity of their last motion.
  BodyOf(unseen).SetColliding(true);
  EXPECT_EQ(Physics(w).followerCount(), 0u);
  for (SceneObject* b : {seen, unseen}) BodyOf(b).SetKinematic(false);
  for (int step = 0; step < 20; ++step) {
    stage.Tick();
    ExpectSameBits(seen->transform().position(), unseen->transform().position(), step);
  }
  EXPECT_GT(glm::length(unseen->transform().position() - Vec3(1.95f, 1 + 0.02f * 39 * 39, 0)),
            0.1f);
}

// A bone moved while unseen for many steps is where its transform is as soon as anything makes
// the step look at it again; each way of doing so takes it out of the followers at once.
TEST(FollowerTest, EverySetterAndChangeToItsPartsIsSeenAtOnce) {
  struct Case {
    const char* what;
    void (*act)(World&, SceneObject*);
    bool atOnce;        // woken by the call itself (a destroyed object goes at the frame's end)
    size_t afterSteps;  // an unseen kinematic bone follows again after a few steps
  };
  const Case cases[] = {
      {"colliding again", [](World&, SceneObject* b) { BodyOf(b).SetColliding(true); }, true, 0},
      {"made dynamic", [](World&, SceneObject* b) { BodyOf(b).SetKinematic(false); }, true, 0},
      {"part made solid", [](World&, SceneObject* b) { b->Get<Collider>()->SetTrigger(false); },
       true, 1},
      {"part disabled", [](World&, SceneObject* b) { b->Get<Collider>()->SetEnabled(false); }, true,
       1},
      {"body disabled", [](World&, SceneObject* b) { BodyOf(b).SetEnabled(false); }, true, 0},
      {"destroyed", [](World& w, SceneObject* b) { w.Destroy(b); }, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Stage stage;
    World& w = stage.world();
    SceneObject* bone = Bone(w, "bone", {0, 1, 0});
    BodyOf(bone).SetColliding(false);
    for (int step = 0; step < 30; ++step) {
      bone->transform().SetPosition({0.1f * step, 1, 0});
      stage.Tick();
    }
    ASSERT_EQ(Physics(w).followerCount(), 1u);
    c.act(w, bone);
    if (c.atOnce) {
      EXPECT_EQ(Physics(w).followerCount(), 0u);
    }
    stage.Tick(3);
    EXPECT_EQ(Physics(w).followerCount(), c.afterSteps);
  }

  // Colliding again: rays meet it where it went while unseen, not where it was last seen.
  Stage stage;
  World& w = stage.world();
  SceneObject* bone = Bone(w, "bone", {0, 1, 0});
  bone->Get<Collider>()->SetTrigger(false);
  BodyOf(bone).SetColliding(false);
  for (int step = 0; step < 30; ++step) {
    bone->transform().SetPosition({0.1f * step, 1, 0});
    stage.Tick();
  }
  EXPECT_FALSE(Physics(w).Raycast({2.9f, 5, 0}, {0, -1, 0}));
  BodyOf(bone).SetColliding(true);
  auto hit = Physics(w).Raycast({2.9f, 5, 0}, {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit->collider->object(), bone);
  EXPECT_FALSE(Physics(w).Raycast({0, 5, 0}, {0, -1, 0}));
}

// Figures and crates removed by the hundred, bones, joints and all, in one frame: the rest carry
// on as before, new ones take their place, and the world goes at the end with everything in it.
TEST(FollowerTest, ManyGoAtOnceAndTheRestCarryOn) {
  Stage stage;
  World& w = stage.world();
  Ground(w);
  std::vector<SceneObject*> figures, crates;
  auto figureAt = [&](float x) {
    SceneObject* figure = w.CreateObject("figure");
    figure->transform().SetPosition({x, 2, -10});
    SceneObject* parent = Bone(w, "pelvis", {0, 0, 0}, figure);
    for (int i = 0; i < 3; ++i) {
      SceneObject* bone = Bone(w, "bone", {0, 0.5f, 0}, parent);
      auto* joint = bone->Add<RagdollJoint>();
      joint->connectedBody = &BodyOf(parent);
      parent = bone;
    }
    for (RigidBody* b : figure->GetInChildren<RigidBody>(false)) b->SetColliding(false);
    return figure;
  };
  for (int i = 0; i < 200; ++i) {
    figures.push_back(figureAt(-15 + 0.15f * i));
    crates.push_back(Box(w, "crate", {-15 + 0.15f * i, 0.5f, 5}, {0.1f, 1, 0.1f}, Body::Dynamic));
  }
  stage.Tick(3);
  EXPECT_EQ(Physics(w).followerCount(), 800u);
  size_t bodies = Physics(w).bodyCount();
  for (size_t i = 0; i < figures.size(); i += 2) {
    w.Destroy(figures[i]);
    w.Destroy(crates[i]);
  }
  stage.Tick();
  EXPECT_EQ(Physics(w).bodyCount(), bodies - 100 * 5);
  EXPECT_EQ(Physics(w).followerCount(), 400u);
  for (int i = 0; i < 20; ++i) figureAt(10 + 0.2f * i);
  SceneObject* falling = Box(w, "falling", {0, 3, 0}, {0.5f, 0.5f, 0.5f}, Body::Dynamic);
  stage.Tick(90);
  EXPECT_NEAR(falling->transform().position().y, 0.25f, 0.02f);
  for (size_t i = 1; i < crates.size(); i += 2)
    EXPECT_NEAR(crates[i]->transform().position().y, 0.5f, 0.02f) << i;
  EXPECT_EQ(Physics(w).followerCount(), 480u);
}

}  // namespace
}  // namespace engine
