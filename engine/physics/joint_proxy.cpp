#include "engine/physics/joint_proxy.h"

#include <algorithm>
#include <new>
#include <numbers>

#include "engine/core/scene_object.h"
#include "engine/physics/body_proxy.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/bullet_space.h"

namespace engine {
namespace {

// Bullet's cone grows unstable as its span nears half a turn.
constexpr float kMaxSwingDegrees = 175;

float Radians(float degrees, float maxDegrees) {
  return std::clamp(degrees, 0.0f, maxDegrees) * std::numbers::pi_v<float> / 180.0f;
}

btTransform ObjectPose(const BodyProxy& body) {
  const Transform& t = body.component.transform();
  return ToBt(t.position(), t.rotation());
}

// Duplicates are let in: two joints between the same pair give two entries, and Unlink removes
// one, so the pair stays linked until both joints are gone.
void Link(BodyProxy& from, const BodyProxy* other) {
  auto it = std::lower_bound(from.jointed.begin(), from.jointed.end(), other);
  from.jointed.insert(it, other);
}

void Unlink(BodyProxy* from, const BodyProxy* other) {
  if (!from) return;
  auto it = std::lower_bound(from->jointed.begin(), from->jointed.end(), other);
  if (it != from->jointed.end() && *it == other) from->jointed.erase(it);
}

}  // namespace

JointProxy::JointProxy(RagdollJoint& joint, uint64_t id) : component(joint), id(id), seq(id) {}

JointProxy::~JointProxy() = default;

void JointProxy::Capture(const BodyProxy& a, const BodyProxy* b) {
  const Transform& t = a.component.transform();
  // Only position and rotation are undone, so any scale TransformPoint applied stays in the
  // anchor; ObjectPose carries none.
  Vec3 anchor = glm::inverse(t.rotation()) * (t.TransformPoint(component.anchor) - t.position());
  // The twist axis runs along the bone: from the anchor to the body's centre of mass.
  Vec3 along = a.comPosition - anchor;
  // An anchor at the centre of mass gives no direction, and normalizing it would yield NaN.
  Vec3 axis = glm::length(along) > 1e-4f ? glm::normalize(along) : Vec3(0, 1, 0);
  // Bullet twists about the frame's x axis, so x is turned onto the bone.
  btQuaternion turn = shortestArcQuat(btVector3(1, 0, 0), ToBt(axis));
  btTransform inA(turn, ToBt(anchor));
  btTransform world = ObjectPose(a) * inA;
  btTransform inB = b ? ObjectPose(*b).inverse() * world : world;
  framePositionA_ = ToVec3(inA.getOrigin());
  frameRotationA_ = ToQuat(inA.getRotation());
  framePositionB_ = ToVec3(inB.getOrigin());
  frameRotationB_ = ToQuat(inB.getRotation());
  capturedWith_ = b ? &b->component : nullptr;
  captured_ = true;
}

void JointProxy::Build(BodyProxy& a, BodyProxy* b, BulletSpace& space, bool simulate) {
  Destroy(space);
  const void* with = b ? &b->component : nullptr;
  if (!captured_ || capturedWith_ != with) Capture(a, b);
  a_ = &a;
  b_ = b;
  a.joints.push_back(this);
  if (b) {
    b->joints.push_back(this);
    Link(a, b);
    Link(*b, &a);
  }
  btTransform comA = ToBt(a.comPosition, a.comRotation);
  btTransform frameA = comA.inverse() * ToBt(framePositionA_, frameRotationA_);
  btTransform frameB = ToBt(framePositionB_, frameRotationB_);
  if (b) frameB = ToBt(b->comPosition, b->comRotation).inverse() * frameB;
  btRigidBody& other = b ? *b->rigid : btTypedConstraint::getFixedBody();
  // Made, and made again in its own room, even while it only ties the bodies: a living figure's
  // joints are built as it is placed, and its first fall finds them there.
  if (constraint_) {
    constraint_->~btConeTwistConstraint();
    new (constraint_.get()) btConeTwistConstraint(*a.rigid, other, frameA, frameB);
  } else {
    constraint_ = std::make_unique<btConeTwistConstraint>(*a.rigid, other, frameA, frameB);
  }
  if (!simulate) {
    MakeRoomForJoints(a);
    if (b) MakeRoomForJoints(*b);
    return;
  }
  appliedSwing_ = appliedTwist_ = -1;
  ApplyLimits();
  space.Add(*constraint_);
  inSpace_ = true;
}

// Bullet lists, on each body, the joints in the world that hold it (and, for each, the body it
// then does not collide with), and grows those lists as joints are added. Adding every joint of
// the body that is not in the world yet and taking them off again leaves the lists as they were,
// with room for all of them: the first fall adds them without an allocation.
void JointProxy::MakeRoomForJoints(BodyProxy& body) {
  auto held = [](JointProxy* j) -> btTypedConstraint* {
    return j->inSpace_ ? nullptr : j->constraint_.get();
  };
  for (JointProxy* j : body.joints) {
    if (btTypedConstraint* c = held(j)) {
      c->getRigidBodyA().addConstraintRef(c);
      c->getRigidBodyB().addConstraintRef(c);
    }
  }
  // Taken off last first, so that each list ends in the order it had.
  for (auto it = body.joints.rbegin(); it != body.joints.rend(); ++it) {
    if (btTypedConstraint* c = held(*it)) {
      c->getRigidBodyA().removeConstraintRef(c);
      c->getRigidBodyB().removeConstraintRef(c);
    }
  }
}

bool JointProxy::BuiltBetweenUnseen() const {
  if (!built() || inSpace_ || a_->colliding || a_->component.colliding()) return false;
  if (!b_) return false;
  const RigidBody* connected = component.connectedBody.get();
  return connected == &b_->component && !b_->colliding && !b_->component.colliding() &&
         a_->kinematic == a_->component.isKinematic && b_->kinematic == b_->component.isKinematic;
}

void JointProxy::Destroy(BulletSpace& space) {
  if (!built()) return;
  if (inSpace_) space.Remove(*constraint_);
  inSpace_ = false;
  Unlink(a_, b_);
  Unlink(b_, a_);
  std::erase(a_->joints, this);
  if (b_) std::erase(b_->joints, this);
  a_ = b_ = nullptr;
}

void JointProxy::ApplyLimits() {
  if (!inSpace_) return;
  if (component.swingLimit == appliedSwing_ && component.twistLimit == appliedTwist_) return;
  appliedSwing_ = component.swingLimit;
  appliedTwist_ = component.twistLimit;
  // Equal swing limits make a round cone: 45 degrees gives about 0.785, and 200 is cut to 175
  // first.
  float swing = Radians(component.swingLimit, kMaxSwingDegrees);
  constraint_->setLimit(swing, swing, Radians(component.twistLimit, 180));
}

}  // namespace engine
