#pragma once
// RigidBody: makes its object, and the colliders on it and below it, move as one physical body.
// A dynamic body is moved by the simulation and its pose is written to its transform after each
// step; a kinematic body follows its transform (code or animation) and pushes dynamic ones. A
// transform set by code is honoured before the next step (the body is teleported there): it is a
// jump, and the body's triggers meet nothing on the way. MovePosition instead moves the body
// along a path, like the simulation does: its triggers meet what lies between, in order.
//
// Flags and fields may be changed at any time; the physics world picks them up at its next step.

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class BodyProxy;
class PhysicsWorld;

enum class ForceMode {
  Force,          // newtons, applied over the next step
  Impulse,        // newton-seconds, changes the velocity by impulse / mass at once
  VelocityChange  // metres per second, mass ignored
};

class RigidBody : public Component {
 public:
  // Smaller masses (zero or negative ones included) are raised to this.
  static constexpr float kMinMass = 1e-4f;

  float mass = 1;
  bool useGravity = true;
  bool isKinematic = false;
  // Velocity lost per second: each step divides the velocity by (1 + drag * step).
  float drag = 0;
  float angularDrag = 0.05f;
  bool freezePositionX = false;
  bool freezePositionY = false;
  bool freezePositionZ = false;
  bool freezeRotationX = false;  // world axes
  bool freezeRotationY = false;
  bool freezeRotationZ = false;

  static void Describe(Fields<RigidBody>& f);

  // World velocity of the centre of mass as of the last step or the last Set call.
  Vec3 velocity() const;
  void SetVelocity(const Vec3& v);
  // World angular velocity, radians per second.
  Vec3 angularVelocity() const;
  void SetAngularVelocity(const Vec3& w);
  // Acts on dynamic bodies only; frozen position axes are left unchanged.
  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);

  // Moves the object to `position` in a straight line from where it stands. The moves made with
  // it between two steps form one path, which its triggers follow from the pose of the last step.
  void MovePosition(const Vec3& position);

  // Ray casts see a change made here at once; a field written directly counts from the next
  // physics step, except on a body that collides with nothing (which a step stops looking at):
  // there only the setter is noticed before the body collides again.
  void SetKinematic(bool kinematic);
  // A body that collides with nothing (an animated figure's bones while a cheaper shape stands
  // in for them): its colliders meet nothing and no ray or sweep sees them, and it follows its
  // transform at each step at no cost to the rest of the simulation, keeping the velocity that
  // its motion gives it. Meant for kinematic bodies; a dynamic one is held where it stands.
  void SetColliding(bool colliding);
  bool colliding() const { return colliding_; }
  void SetUseGravity(bool gravity) { useGravity = gravity; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  friend class BodyProxy;

  Vec3 FreezeMask() const;

  Vec3 velocity_{0};
  Vec3 angularVelocity_{0};
  Vec3 pendingForce_{0};
  bool velocityChanged_ = false;  // set by code since the last step
  unsigned pathStamp_ = 0;        // the transform's change stamp after the last MovePosition
  bool pathBroken_ = false;       // a jump came before a MovePosition since the last update
  bool colliding_ = true;
  BodyProxy* proxy_ = nullptr;
  BodyProxy* kept_ = nullptr;  // kept by the physics world while disabled
};

}  // namespace engine
