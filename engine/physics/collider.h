#pragma once
// Collider: the shape of an object for the physics world. A solid collider on a body (on its
// own object or the nearest ancestor with one) is part of that body; a trigger reports the
// colliders it overlaps without pushing them; a collider with no body is static and follows its
// transform. Disabling the component or deactivating its object takes it out of the world.

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class ColliderProxy;
class PhysicsWorld;
class RigidBody;

// A collider's shape in its object's space, before the object's scale.
struct ColliderShape {
  enum class Kind { Box, Sphere, Capsule };
  Kind kind = Kind::Box;
  Vec3 center{0};
  Vec3 halfExtents{0.5f};  // box
  float radius = 0.5f;     // sphere, capsule
  float height = 2;        // capsule, end to end
  int axis = 1;            // capsule: 0 = X, 1 = Y, 2 = Z
  bool operator==(const ColliderShape&) const = default;
};

class Collider : public Component {
 public:
  bool isTrigger = false;

  static void Describe(Fields<Collider>& f);

  // Ray casts see a change made here at once; a field written directly counts from the next
  // physics step (on a part of a body that collides with nothing, from when the body collides
  // again).
  void SetTrigger(bool trigger);
  virtual ColliderShape shape() const = 0;
  // The body this collider is part of as of the last physics update, or null.
  RigidBody* attachedBody() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  ColliderProxy* proxy_ = nullptr;
  ColliderProxy* kept_ = nullptr;  // kept by the physics world while disabled
};

}  // namespace engine
