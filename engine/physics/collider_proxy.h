#pragma once
// ColliderProxy: the simulation's side of one Collider. It owns the collider's Bullet shape and
// knows where the collider stands in the simulation: a solid part of a body's compound shape, a
// trigger that follows a body, or a static collision object of its own.

#include <cstdint>
#include <memory>

#include "engine/core/math.h"
#include "engine/physics/collider.h"
#include "engine/physics/proxy_life.h"
#include "engine/physics/scaled_shape.h"
#include "engine/physics/touch_rules.h"

class btCollisionObject;
class btCollisionShape;
class btTransform;

namespace engine {

class BodyProxy;

class ColliderProxy {
 public:
  // Tags on Bullet collision objects (their user index) telling what their user pointer is.
  static constexpr int kBodyObject = 1;
  static constexpr int kColliderObject = 2;

  ColliderProxy(Collider& collider, uint64_t id);
  ~ColliderProxy();
  ColliderProxy(const ColliderProxy&) = delete;
  ColliderProxy& operator=(const ColliderProxy&) = delete;

  Collider& collider;
  uint64_t id;         // new for every registration
  const uint64_t seq;  // the first registration's id: its place in the physics world's lists
  ProxyLife life = ProxyLife::kRegistered;
  bool registered() const { return life == ProxyLife::kRegistered; }
  bool forgotten() const { return life == ProxyLife::kForgotten; }

  // Membership, as built.
  BodyProxy* body = nullptr;
  bool trigger = false;
  int childIndex = -1;  // in the body's compound shape (solid members)
  // The collider's pose in its body's object frame (unscaled), for members.
  Vec3 localPosition{0};
  Quat localRotation{1, 0, 0, 0};

  int layer = 0;
  uint32_t collidesWith = ~0u;
  unsigned stamp = 0;   // the transform's change stamp when last synced
  bool moved = false;   // the stamp had changed at the last sync
  bool queued = false;  // listed for the update before a ray cast
  uint8_t listed = 0;   // among the colliders a step looks at

  ScaledShape scaled;
  ColliderShape source;  // the collider's shape when `scaled` was made
  Vec3 sourceScale{1};
  std::unique_ptr<btCollisionShape> shape;
  // Static colliders and triggers have a collision object of their own.
  // Kept, parked, while the collider is a solid part or unregistered; `objectInUse` tells.
  std::unique_ptr<btCollisionObject> object;
  bool objectInUse = false;
  btCollisionObject* ownObject() const { return objectInUse ? object.get() : nullptr; }
  bool placed = false;  // the object has had a real pose
  // Its path in the current step (step_paths.h): the shape's world poses where the simulation
  // looked for contacts in the last step and in this one.
  Vec3 pathFromPosition{0}, pathToPosition{0};
  Quat pathFromRotation{1, 0, 0, 0}, pathToRotation{1, 0, 0, 0};
  bool onPath = false;       // has taken part in a step
  bool needsPlacing = true;  // membership not decided yet

  // The shape's pose in its body's centre-of-mass frame (BodyProxy::ChildPose) as last worked
  // out, with the frames it was worked out from: most parts keep theirs from step to step.
  struct ChildFrames {
    Vec3 comPosition;
    Quat comRotation;
    Vec3 localPosition;
    Quat localRotation;
  };
  struct alignas(16) ChildPoseMemo {
    unsigned char pose[64];  // a Bullet pose (StorePose, bullet_tuned_world.h)
    ChildFrames from;
    unsigned made = 0;  // how many times it was worked out (0: never)
  };
  mutable ChildPoseMemo childPose = {};
  // The body's Bullet pose and the child pose (its `made`) that the end of the path was last
  // worked out from, for a solid part: the same two give the same end.
  struct alignas(16) PathMemo {
    unsigned char bodyPose[64];
    unsigned childMade = 0;  // 0: the end was not worked out so
  };
  PathMemo pathMemo = {};

  TouchSide side() const { return {body, trigger, layer, collidesWith}; }

  // Whether the collider's shape, or (when its transform changed) its object's scale, differ
  // from those the shape was made for.
  bool ShapeChanged(bool transformChanged) const;
  // Makes the Bullet shape anew and returns the one it replaces, which a compound or the
  // collider's own object may still hold until the caller has rebuilt them.
  std::unique_ptr<btCollisionShape> RebuildShape();
  // Makes the collider's own collision object (a static collider or a trigger), or sets up the
  // one it had before for its present part.
  void MakeObject();
  // Registered again after a time kept: a new id, and its place in the simulation to be
  // found again. Its shape and collision object are kept.
  void Renew(uint64_t newId);
  // World pose of the shape from the scene: the object's pose moved to the collider's centre.
  btTransform ScenePose() const;
  // The pose of the shape relative to `frame` (an unscaled object pose).
  void MeasureLocal(const Vec3& framePosition, const Quat& frameRotation);

 private:
  std::unique_ptr<btCollisionShape> MakeShape() const;
};

}  // namespace engine
