// The criminal's ragdoll: kinematic and still while the animator drives it;
// released, it drops, settles on the ground in one piece and stays there.
#include <gtest/gtest.h>

#include "engine/anim/animation_controller.h"
#include "engine/assets/object_builder.h"
#include "engine/assets/resources.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/testing/stage.h"

namespace engine {
namespace {

constexpr char kPelvis[] = "Skelet.c/root/pelvis";
constexpr char kHead[] = "Skelet.c/root/pelvis/spine_01/spine_02/spine_03/neck/head";
constexpr char kUpperArm[] =
    "Skelet.c/root/pelvis/spine_01/spine_02/spine_03/clavicle_r/upperarm_r";
constexpr char kLowerArm[] =
    "Skelet.c/root/pelvis/spine_01/spine_02/spine_03/"
    "clavicle_r/upperarm_r/lowerarm_r";
constexpr char kThigh[] = "Skelet.c/root/pelvis/thigh_l";
constexpr char kCalf[] = "Skelet.c/root/pelvis/thigh_l/calf_l";

class RagdollTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneObject *ground = stage_.world().CreateObject("Ground");
    ground->SetLayer(stage_.world().settings().LayerIndex("Ground"));
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->Add<BoxCollider>()->size = {40, 1, 40};
    SceneObject *actor = stage_.world().CreateObject("Enemy");
    actor->transform().SetEulerAngles({0, 30, 0});
    const Asset *figure = Resources::Of(stage_.world()).Load("Prefab/EnemyFigure");
    ASSERT_NE(figure, nullptr);
    man_ = Instantiate(stage_.world(), *figure, actor);
    for (RigidBody *body : man_->GetInChildren<RigidBody>())
      if (&body->object() != man_) bodies_.push_back(body);
  }

  // What the enemy does when it dies: bodies simulated, colliders solid,
  // animator off, and a push upward for every body.
  void Release() {
    man_->Get<AnimationController>()->SetEnabled(false);
    for (RigidBody *body : bodies_) {
      body->SetKinematic(false);
      body->object().Get<Collider>()->SetTrigger(false);
      body->AddForce({0, 8, 0}, ForceMode::VelocityChange);
    }
  }

  Vec3 At(const char *path) { return man_->Find(path)->transform().position(); }

  Stage stage_;
  SceneObject *man_ = nullptr;
  std::vector<RigidBody *> bodies_;
};

TEST_F(RagdollTest, AliveTheBodiesFollowTheAnimationAndStayUp) {
  ASSERT_GE(bodies_.size(), 10u);
  for (RigidBody *body : bodies_) {
    EXPECT_TRUE(body->isKinematic) << body->object().name();
    EXPECT_TRUE(body->object().Get<Collider>()->isTrigger) << body->object().name();
  }
  stage_.Tick(120);
  EXPECT_NEAR(At(kPelvis).y, 0.8f, 0.03f);
  EXPECT_GT(At(kHead).y, 1.3f);
}

// The actor carried away while its animation plays: every body, deep in the skeleton, starts its
// fall from where the bone hangs now.
TEST_F(RagdollTest, ABodyDeepInTheSkeletonFallsFromWhereItsActorCarriedIt) {
  stage_.Tick(10);
  SceneObject *actor = man_->parent();
  for (int i = 1; i <= 20; ++i) {
    actor->transform().SetPosition({0.5f * i, 0, 0});
    stage_.Tick(1);
  }
  stage_.Tick(5);  // standing again, so that the bodies keep no speed of the carry
  Vec3 head = At(kHead);
  ASSERT_NEAR(At(kPelvis).x, 10, 0.5f);
  Release();  // each body is pushed straight up
  stage_.Tick(3);
  Vec3 now = At(kHead);
  EXPECT_LT(glm::distance(Vec2(now.x, now.z), Vec2(head.x, head.z)), 0.2f)
      << "the head started from elsewhere";
  EXPECT_NEAR(At(kLowerArm).x, At(kPelvis).x, 1.0f);
}

TEST_F(RagdollTest, ReleasedItFallsAndComesToRestOnTheGroundInOnePiece) {
  stage_.Tick(10);
  Release();
  stage_.Tick(60 * 5);

  EXPECT_LT(At(kPelvis).y, 0.35f);
  EXPECT_LT(At(kHead).y, 0.45f);
  for (RigidBody *body : bodies_) {
    const Transform &t = body->object().transform();
    EXPECT_GT(t.position().y, -0.02f) << body->object().name() << " sank into the ground";
    EXPECT_LT(glm::length(body->velocity()), 0.2f) << body->object().name() << " still moves";
    // Nothing flew off: every part stays near the pelvis, where it landed.
    EXPECT_LT(glm::distance(t.position(), At(kPelvis)), 1.0f) << body->object().name();
  }
  // The joints held: limbs keep their lengths.
  EXPECT_NEAR(glm::distance(At(kUpperArm), At(kLowerArm)), 0.25f, 0.05f);
  EXPECT_NEAR(glm::distance(At(kThigh), At(kCalf)), 0.36f, 0.05f);
}

}  // namespace
}  // namespace engine
