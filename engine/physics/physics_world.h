#pragma once
// PhysicsWorld: the World's rigid-body simulation. Bodies, colliders and joints register
// themselves while they are enabled; each fixed step then
//   1. brings the simulation up to date with the scene: new or changed components, flags,
//      shapes, transforms set by code (bodies are teleported there) and kinematic bodies and
//      static colliders following their transforms;
//   2. advances the simulation by one step;
//   3. writes dynamic bodies' poses back to their transforms;
//   4. delivers OnCollision and OnTrigger for every pair of colliders that began touching, in the
//      order in which they met along their paths in the step (step_paths.h).
// Ray casts see the scene as it is at the moment of the call.

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/world_system.h"
#include "engine/physics/raycast_hit.h"

namespace engine {

class BodyProxy;
class BulletSpace;
class Collider;
class ColliderProxy;
class ContactTracker;
class JointProxy;
class RagdollJoint;
class RigidBody;
class SceneObject;
class World;
struct TouchingPair;

class PhysicsWorld : public WorldSystem {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;
  // The World's physics, installed on first use.
  static PhysicsWorld& Of(World& world);

  // The closest collider along the ray within maxDistance (infinity allowed) on the layers of
  // `layerMask` (the settings' default when absent), triggers included unless hitTriggers is
  // false. A ray that starts inside a collider does not hit that collider.
  std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction,
                                    float maxDistance = kInfinity,
                                    std::optional<uint32_t> layerMask = std::nullopt,
                                    bool hitTriggers = true);

  // What `collider`'s shape meets when moved straight from where it stands along `direction`
  // up to maxDistance, nearest first: colliders on the layers of `layerMask` (the settings'
  // default when absent), triggers only if hitTriggers, never the colliders of its own body. A
  // collider it already touches counts only when the move goes into it.
  std::vector<RaycastHit> SweepCollider(const Collider& collider, const Vec3& direction,
                                        float maxDistance,
                                        std::optional<uint32_t> layerMask = std::nullopt,
                                        bool hitTriggers = false);

  void FixedStep(World& world, float dt) override;

  // Called by the components as they are enabled and disabled.
  void Add(RigidBody& body);
  void Remove(RigidBody& body);
  void Add(Collider& collider);
  void Remove(Collider& collider);
  void Add(RagdollJoint& joint);
  void Remove(RagdollJoint& joint);

  size_t bodyCount() const { return bodies_.size(); }
  size_t colliderCount() const { return colliders_.size(); }

 private:
  // Step 1, also run before each ray cast; `dt` is zero outside a step.
  void SyncFromScene(float dt);
  void RefreshLayerRows();
  void RefreshBodyTree();
  void SyncCollider(ColliderProxy& c);
  void SyncColliderShape(ColliderProxy& c, bool moved);
  void SetMembership(ColliderProxy& c, BodyProxy* body, bool trigger);
  void Unplace(ColliderProxy& c);
  void SyncBody(BodyProxy& b, float dt);
  void Reinsert(BodyProxy& b, float dt);
  void Teleport(BodyProxy& b);
  void PushVelocities(BodyProxy& b);
  void SyncJoints();
  void PlaceOwnObjects();
  BodyProxy* FindBodyFor(const SceneObject* object) const;

  // Steps 3 and 4.
  struct Delivery;
  void WriteBack();
  std::vector<TouchingPair> FindBegins();
  void DeliverBegins(const std::vector<TouchingPair>& begun);
  static bool Live(const Collider& c, uint64_t id);
  static void Deliver(const Delivery& d);

  void DropJointsOf(BodyProxy& body);

  World& world_;
  std::unique_ptr<BulletSpace> space_;
  std::unique_ptr<ContactTracker> tracker_;
  std::vector<std::unique_ptr<BodyProxy>> bodies_;  // in registration order
  std::vector<std::unique_ptr<ColliderProxy>> colliders_;
  std::vector<std::unique_ptr<JointProxy>> joints_;
  std::vector<BodyProxy*> writeOrder_;    // parents before children
  std::array<uint32_t, 32> layerRows_{};  // per layer, the layers it collides with
  uint64_t nextId_ = 1;
  bool treeDirty_ = false;  // bodies came or went: memberships and write order are stale
};

}  // namespace engine
