#pragma once
// JointProxy: the simulation's side of one RagdollJoint, a Bullet cone-twist constraint between
// the joint's body and its connected body (or the world). The rest pose is taken the first time
// the joint is made and kept in the two objects' frames, so the constraint can be made again
// when a body is rebuilt or re-enabled without losing it. While both sides are kinematic (or
// static) the constraint could move nothing: the joint then only ties the two bodies for the
// touching rule, and costs the solver nothing.

#include <cstdint>
#include <memory>

#include "engine/core/math.h"
#include "engine/physics/proxy_life.h"
#include "engine/physics/ragdoll_joint.h"

class btConeTwistConstraint;

namespace engine {

class BodyProxy;
class BulletSpace;

class JointProxy {
 public:
  JointProxy(RagdollJoint& joint, uint64_t id);
  ~JointProxy();
  JointProxy(const JointProxy&) = delete;
  JointProxy& operator=(const JointProxy&) = delete;

  RagdollJoint& component;
  uint64_t id;         // new for every registration
  const uint64_t seq;  // the first registration's id: its place in the physics world's lists
  ProxyLife life = ProxyLife::kRegistered;
  bool registered() const { return life == ProxyLife::kRegistered; }
  bool forgotten() const { return life == ProxyLife::kForgotten; }
  uint8_t listed = 0;  // among the joints a step looks at

  bool built() const { return a_ != nullptr; }
  BodyProxy* bodyA() const { return a_; }
  BodyProxy* bodyB() const { return b_; }
  bool simulated() const { return inSpace_; }
  bool Joins(const BodyProxy& body) const { return built() && (a_ == &body || b_ == &body); }
  bool BuiltFor(const BodyProxy* a, const BodyProxy* b, bool simulate) const {
    return built() && a_ == a && b_ == b && simulated() == simulate;
  }
  // Built, unsimulated, between two bodies that collide with nothing, with the connected body
  // the component names.
  bool BuiltBetweenUnseen() const;
  // Ties `a` to `b` (null: the world); with `simulate`, also makes the constraint and adds it to
  // the space.
  void Build(BodyProxy& a, BodyProxy* b, BulletSpace& space, bool simulate);
  void Destroy(BulletSpace& space);
  void ApplyLimits();

 private:
  void Capture(const BodyProxy& a, const BodyProxy* b);
  static void MakeRoomForJoints(BodyProxy& body);

  // Kept when the joint is taken apart, and made again in its own room, so that a ragdoll
  // joined again allocates nothing.
  std::unique_ptr<btConeTwistConstraint> constraint_;
  bool inSpace_ = false;
  BodyProxy* a_ = nullptr;
  BodyProxy* b_ = nullptr;
  // Rest pose: the joint frame in a's object frame and in b's (or the world's).
  const void* capturedWith_ = nullptr;
  bool captured_ = false;
  Vec3 framePositionA_{0}, framePositionB_{0};
  Quat frameRotationA_{1, 0, 0, 0}, frameRotationB_{1, 0, 0, 0};
  float appliedSwing_ = -1, appliedTwist_ = -1;
};

}  // namespace engine
