#include "engine/physics/ragdoll_joint.h"

#include <gtest/gtest.h>

#include "engine/core/allocation_count.h"
#include "engine/physics/physics_test_scene.h"
#include "engine/testing/stage.h"

namespace engine {
namespace {

using namespace physics_test;

// A bone of `length` along +Y from its object's origin, with a kinematic body and a trigger
// capsule, as a living figure carries it; jointed at its origin to `parent`'s body.
SceneObject* Bone(World& w, const std::string& name, SceneObject* parent, float length) {
  SceneObject* bone = Place(w, name, {0, 0, 0}, Body::Kinematic, parent);
  if (parent && parent->Get<RigidBody>()) bone->transform().SetLocalPosition({0, 0.5f, 0});
  auto* capsule = bone->Add<CapsuleCollider>();
  capsule->radius = 0.12f;
  capsule->height = length;
  capsule->center = {0, length / 2, 0};
  capsule->isTrigger = true;
  if (parent && parent->Get<RigidBody>()) {
    auto* joint = bone->Add<RagdollJoint>();
    joint->connectedBody = parent->Get<RigidBody>();
    joint->swingLimit = 40;
  }
  return bone;
}

void SetRagdoll(const std::vector<SceneObject*>& bones, bool on) {
  for (SceneObject* b : bones) {
    BodyOf(b).SetKinematic(!on);
    b->Get<Collider>()->SetTrigger(!on);
  }
}

float Gap(SceneObject* child, SceneObject* parent) {
  return glm::length(child->transform().position() -
                     parent->transform().TransformPoint({0, 0.5f, 0}));
}

TEST(RagdollJointTest, ChainSwitchesBetweenKinematicAndSimulated) {
  Stage stage;
  World& w = stage.world();
  Ground(w);
  SceneObject* figure = w.CreateObject("figure");
  figure->transform().SetPosition({0, 1, 0});
  SceneObject* pelvis = Bone(w, "pelvis", figure, 0.5f);
  SceneObject* spine = Bone(w, "spine", pelvis, 0.5f);
  SceneObject* neck = Bone(w, "neck", spine, 0.5f);
  std::vector<SceneObject*> bones{pelvis, spine, neck};

  // Alive: the bones follow the figure wherever code or animation puts it. Joints between
  // kinematic bones cost the solver nothing, but still keep neighbours from touching.
  stage.Tick(30);
  for (SceneObject* b : bones)
    EXPECT_TRUE(Events(b).triggers.empty()) << b->name() << " touched " << Events(b).triggers[0];
  figure->transform().SetPosition({2, 1, 0});
  spine->transform().SetLocalEulerAngles({0, 0, 20});
  stage.Tick(30);
  EXPECT_NEAR(
      glm::length(neck->transform().position() - spine->transform().TransformPoint({0, 0.5f, 0})),
      0, 1e-5f);
  EXPECT_NEAR(pelvis->transform().position().x, 2, 1e-5f);

  // Dead: the chain falls in a heap, held together at its joints.
  SetRagdoll(bones, true);
  for (SceneObject* b : bones) BodyOf(b).AddForce({0, 3, 0}, ForceMode::VelocityChange);
  float topBefore = neck->transform().position().y;
  stage.Tick(10);
  EXPECT_GT(neck->transform().position().y, topBefore);  // pushed up first
  stage.Tick(170);
  for (SceneObject* b : bones) {
    EXPECT_GT(b->transform().position().y, 0);
    EXPECT_LT(b->transform().position().y, 0.5f) << b->name();
  }
  EXPECT_LT(Gap(spine, pelvis), 0.05f);
  EXPECT_LT(Gap(neck, spine), 0.05f);

  // Alive again: the pose set by code holds, whatever the simulation left behind.
  SetRagdoll(bones, false);
  figure->transform().SetPosition({0, 1, 0});
  for (SceneObject* b : bones) b->transform().SetLocalEulerAngles({0, 0, 0});
  pelvis->transform().SetLocalPosition({0, 0, 0});
  spine->transform().SetLocalPosition({0, 0.5f, 0});
  neck->transform().SetLocalPosition({0, 0.5f, 0});
  stage.Tick(60);
  EXPECT_NEAR(glm::length(neck->transform().position() - Vec3(0, 2, 0)), 0, 1e-5f);
  EXPECT_NEAR(glm::length(pelvis->transform().position() - Vec3(0, 1, 0)), 0, 1e-5f);
}

// An arm hanging from a fixed point, kicked sideways: the swing limit bounds how far it swings.
TEST(RagdollJointTest, SwingLimitBoundsTheSwing) {
  struct Case {
    float limit, minSwing, maxSwing;  // degrees
  };
  for (Case c : {Case{10, 3, 16}, Case{80, 30, 95}}) {
    SCOPED_TRACE(c.limit);
    Stage stage;
    World& w = stage.world();
    SceneObject* arm = Place(w, "arm", {0, 5, 0}, Body::Dynamic);
    auto* capsule = arm->Add<CapsuleCollider>();
    capsule->radius = 0.1f;
    capsule->height = 1;
    capsule->center = {0, -0.5f, 0};
    auto* joint = arm->Add<RagdollJoint>();
    joint->swingLimit = c.limit;
    stage.Tick(1);
    BodyOf(arm).AddForce({6, 0, 0}, ForceMode::VelocityChange);

    float widest = 0;
    for (int i = 0; i < 120; ++i) {
      stage.Tick(1);
      Vec3 down = arm->transform().rotation() * Vec3(0, -1, 0);
      widest = std::max(widest, glm::degrees(std::acos(std::clamp(-down.y, -1.0f, 1.0f))));
      ASSERT_LT(glm::length(arm->transform().position() - Vec3(0, 5, 0)), 0.05f);
    }
    EXPECT_GE(widest, c.minSwing);
    EXPECT_LE(widest, c.maxSwing);
  }
}

// Living figures placed and left standing, then felled one after another, each for the first
// time, and stood up again: once the first has fallen, no fall makes a heap call (its joints
// were made as its figure was placed, and the world has room for them).
TEST(RagdollJointTest, FiguresFelledForTheFirstTimeMakeNoHeapCall) {
  ASSERT_TRUE(AllocationsCounted());
  Stage stage;
  World& w = stage.world();
  w.CreateObject("ground")->Add<BoxCollider>()->size = {40, 1, 40};
  w.FindObject("ground")->transform().SetPosition({0, -0.5f, 0});
  std::vector<std::vector<SceneObject*>> figures;
  for (int f = 0; f < 5; ++f) {
    SceneObject* figure = w.CreateObject("figure");
    figure->transform().SetPosition({2.0f * f, 1, 0});
    SceneObject* pelvis = Bone(w, "pelvis", figure, 0.5f);
    SceneObject* spine = Bone(w, "spine", pelvis, 0.5f);
    std::vector<SceneObject*> bones{pelvis, spine, Bone(w, "neck", spine, 0.5f),
                                    Bone(w, "arm", spine, 0.4f), Bone(w, "leg", pelvis, 0.5f)};
    for (SceneObject* b : bones) {
      BodyOf(b).SetColliding(false);
      w.Destroy(b->Get<EventLog>());  // it keeps what it receives
    }
    figures.push_back(bones);
  }
  stage.Tick(10);
  auto fallAndRise = [&](std::vector<SceneObject*>& bones) {
    for (SceneObject* b : bones) BodyOf(b).SetColliding(true);
    SetRagdoll(bones, true);
    for (SceneObject* b : bones) BodyOf(b).AddForce({0, 5, 0}, ForceMode::VelocityChange);
    stage.Tick(90);
    EXPECT_LT(bones[0]->transform().position().y, 0.5f);  // it fell, and lies on the ground
    SetRagdoll(bones, false);
    for (SceneObject* b : bones) BodyOf(b).SetColliding(false);
    stage.Tick(2);
  };
  fallAndRise(figures[0]);
  uint64_t before = AllocationCount();
  for (size_t f = 1; f < figures.size(); ++f) fallAndRise(figures[f]);
  EXPECT_EQ(AllocationCount() - before, 0u);
}

}  // namespace
}  // namespace engine
