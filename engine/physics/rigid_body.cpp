/*
 * Keeps a body's settings, velocities and pending force, and tells the physics world when a setter
 * changes how the body takes part. Velocity reads and writes first settle the proxy, if there is
 * one, so that they work on current values; direct velocity writes also raise a shared flag.
 * Enabling and disabling add the body to the world and remove it.
 */
#include "engine/physics/rigid_body.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/physics/body_proxy.h"
#include "engine/physics/physics_world.h"

namespace engine {

void RigidBody::SetKinematic(bool kinematic) {
  // Repeating the present value ends here, with neither the world nor the object notified.
  if (isKinematic == kinematic) return;
  isKinematic = kinematic;
  if (proxy_) PhysicsWorld::Of(world()).NoteSettingsChanged(*this);
  object().NoteChange();
}

void RigidBody::SetColliding(bool colliding) {
  if (colliding_ == colliding) return;
  colliding_ = colliding;
  if (proxy_) PhysicsWorld::Of(world()).NoteSettingsChanged(*this);
  // While it collided with nothing its object kept its change note (see PhysicsWorld).
  object().ClearChangeNote();
  // Must follow the clearing, which would otherwise wipe this new note too.
  object().NoteChange();
}

void RigidBody::Describe(Fields<RigidBody>& f) {
  // Zero is within the range because AddForce divides by at least kMinMass.
  f.Add("mass", &RigidBody::mass, FieldRange{0, 1e6})
      .Add("useGravity", &RigidBody::useGravity)
      .Add("isKinematic", &RigidBody::isKinematic)
      .Add("drag", &RigidBody::drag, FieldRange{0, 1e4})
      .Add("angularDrag", &RigidBody::angularDrag, FieldRange{0, 1e4})
      .Add("freezePositionX", &RigidBody::freezePositionX)
      .Add("freezePositionY", &RigidBody::freezePositionY)
      .Add("freezePositionZ", &RigidBody::freezePositionZ)
      .Add("freezeRotationX", &RigidBody::freezeRotationX)
      .Add("freezeRotationY", &RigidBody::freezeRotationY)
      .Add("freezeRotationZ", &RigidBody::freezeRotationZ);
}

Vec3 RigidBody::velocity() const {
  if (proxy_) proxy_->SettleVelocity();
  return velocity_;
}

Vec3 RigidBody::angularVelocity() const {
  if (proxy_) proxy_->SettleVelocity();
  return angularVelocity_;
}

void RigidBody::SetVelocity(const Vec3& v) {
  if (proxy_) proxy_->SettleVelocity();  // the angular velocity stays as it was
  velocity_ = v;
  velocityChanged_ = true;
}

void RigidBody::SetAngularVelocity(const Vec3& w) {
  if (proxy_) proxy_->SettleVelocity();
  angularVelocity_ = w;
  velocityChanged_ = true;
}

void RigidBody::MovePosition(const Vec3& position) {
  unsigned before = transform().changeStamp();
  // A jump since the physics last looked, that this move does not start from a path, breaks it.
  bool seen = proxy_ && before == proxy_->stamp;
  // If the last MovePosition left stamp 7 and it is still 7, the path continues. At 8 it breaks,
  // unless the proxy has already seen 8.
  if (before != pathStamp_ && !seen) pathBroken_ = true;
  transform().SetPosition(position);
  pathStamp_ = transform().changeStamp();
}

// A factor per world axis: freezing only Y gives {1, 0, 1}, which cancels the Y part of a velocity
// change.
Vec3 RigidBody::FreezeMask() const {
  return {freezePositionX ? 0.0f : 1.0f, freezePositionY ? 0.0f : 1.0f,
          freezePositionZ ? 0.0f : 1.0f};
}

void RigidBody::AddForce(const Vec3& force, ForceMode mode) {
  if (isKinematic) return;
  if (proxy_) proxy_->SettleVelocity();
  switch (mode) {
    case ForceMode::Force:
      // Only accumulates, and returns before the flag below because the velocity itself has not
      // changed.
      pendingForce_ += force;
      return;
    case ForceMode::Impulse:
      // An impulse of 10 on mass 2 adds 5.
      velocity_ += force * FreezeMask() / std::max(mass, kMinMass);
      break;
    case ForceMode::VelocityChange:
      velocity_ += force * FreezeMask();
      break;
  }
  velocityChanged_ = true;
}

void RigidBody::OnEnable() { PhysicsWorld::Of(world()).Add(*this); }

void RigidBody::OnDisable() { PhysicsWorld::Of(world()).Remove(*this); }

void RigidBody::OnDestroy() {
  // A proxy kept through the disable still belongs to this body, so the world must drop it now.
  if (kept_) PhysicsWorld::Of(world()).Forget(*this);
}

}  // namespace engine
