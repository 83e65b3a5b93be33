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
// A step costs what takes part in it: a kinematic body that collides with nothing (a living
// figure's bone) stops being looked at after its first step so, with its parts and its joints,
// and only its transform's change stamp is read at each step (BodyProxy's following), until a
// setter (SetColliding, SetKinematic, Collider::SetTrigger) or a change to its parts wakes it.
// Ray casts and sweeps see the scene as it is at the moment of the call: the objects whose
// transform, layer or flags (set through the components' setters) changed since the last update
// are brought up to date first, and nothing else.

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/world_system.h"
#include "engine/physics/body_proxy.h"
#include "engine/physics/bullet_space.h"
#include "engine/physics/collider_proxy.h"
#include "engine/physics/joint_proxy.h"
#include "engine/physics/ordered_subset.h"
#include "engine/physics/raycast_hit.h"

class btCollisionObject;

namespace engine {

class BodyProxy;
class Component;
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

class PhysicsWorld : public WorldSystem, private ChangeListener {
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
  // collider it already touches counts only when the move goes into it. The list stays valid
  // until the next sweep.
  const std::vector<RaycastHit>& SweepCollider(const Collider& collider, const Vec3& direction,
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
  // A removed component's proxy is kept with its Bullet objects, so that enabling the
  // component again (a pooled object taken again, a ragdoll at a death) allocates nothing.
  // Called as the component is destroyed, these let go of them.
  void Forget(RigidBody& body);
  void Forget(Collider& collider);
  void Forget(RagdollJoint& joint);

  // Places in the simulation, now, what was enabled since the last step, as a ray cast does:
  // a loader that makes objects to keep idle calls it before disabling them, so that their
  // Bullet objects are made at load and enabling them again in play allocates nothing.
  void PlaceNow() { SyncChanged(); }

  // Registered (enabled) ones.
  size_t bodyCount() const;
  size_t colliderCount() const;
  // Bodies that collide with nothing and cost a step only a look at their transform.
  size_t followerCount();

  // Called by the components' setters: a body that a step no longer looks at is looked at
  // again.
  void NoteSettingsChanged(RigidBody& body);
  void NoteSettingsChanged(Collider& collider);

 private:
  // Step 1; `dt` is zero outside a step.
  void SyncFromScene(float dt);
  // Before a ray cast: only the objects noted as changed since the last update (a body's move
  // written back after a step is no change: WriteBack brings it up to date), unless a body came,
  // went or changed
  // parent above other watched objects, or the layer matrix changed (then all of step 1 without
  // the joints).
  void SyncChanged();
  void ObjectChanged(SceneObject& object) override;
  void ForgetChanged();
  bool LayerRowsChanged() const;
  void NoteBodyMove(BodyProxy& b);
  void PlaceOwnObject(ColliderProxy& c);
  void RefreshLayerRows();
  void RefreshBodyTree();
  // A body whose object has a new parent: its place in the tree read again, on its own where
  // no body or collider is registered below its object (which the physics watches: so no
  // other body's place changes); otherwise the whole tree is read again at the next update.
  void ReadNewPlace(BodyProxy& b);
  void DropForgottenProxies();
  void PlaceNewBodies();
  void NoteNewCollider(ColliderProxy& c);
  void SyncCollider(ColliderProxy& c);
  void SyncColliderShape(ColliderProxy& c, bool moved);
  void SetMembership(ColliderProxy& c, BodyProxy* body, bool trigger);
  void Unplace(ColliderProxy& c);
  void SyncBody(BodyProxy& b, float dt);
  void FollowUnseen(BodyProxy& b, float dt);
  void StartFollowing();
  void FollowTransforms();
  void Wake(BodyProxy& b);
  void WakeAll();
  void ShowTriggers(BodyProxy& b, bool shown);
  static bool Unseen(const ColliderProxy& c);
  static bool Unseen(const SceneObject& o);
  static bool OnlySolidPartsOn(const SceneObject& o, const BodyProxy& b);
  void Reinsert(BodyProxy& b, float dt, bool parked = false);  // parked: as if removed at once
  void Teleport(BodyProxy& b);
  void PushVelocities(BodyProxy& b);
  void SyncJoints();
  // What both updates hand Bullet, in one order: every member of the step's lists, or with
  // `widen` the changed ones (changedBodies_, changedColliders_) and what they reach.
  void HandOver(float dt, bool widen);
  bool QueueBody(BodyProxy* b);  // into changedBodies_; false if there already
  void QueueCollider(ColliderProxy* c);
  BodyProxy* FindBodyFor(const SceneObject* object) const;

  // Steps 3 and 4.
  struct Delivery;
  void WriteBack();
  void FindBegins();  // into begun_
  void DeliverBegins(const std::vector<TouchingPair>& begun);
  static bool Live(const Collider& c, uint64_t id);
  void Deliver(const Delivery& d);

  void DropJointsOf(BodyProxy& body);

  World& world_;
  std::unique_ptr<BulletSpace> space_;
  std::unique_ptr<ContactTracker> tracker_;
  // In the order of first registration; the proxies of disabled components stay, kept.
  std::vector<std::unique_ptr<BodyProxy>> bodies_;
  std::vector<std::unique_ptr<ColliderProxy>> colliders_;
  std::vector<std::unique_ptr<JointProxy>> joints_;
  bool dropForgotten_ = false;  // kept proxies of destroyed components are in the lists
  StepClock clock_;
  // What a step looks at: registered bodies that do not follow, parents before children (within
  // a depth, in the order of first registration); colliders and joints in that order.
  // Parents before children; within a depth, in the order of first registration. In the header,
  // so that every sort by it, in any of the physics world's files, inlines it.
  struct WriteOrder {
    bool operator()(const BodyProxy* x, const BodyProxy* y) const {
      return x->depth != y->depth ? x->depth < y->depth : x->seq < y->seq;
    }
  };
  struct BySeq {
    template <typename T>
    bool operator()(const T* x, const T* y) const {
      return x->seq < y->seq;
    }
  };
  OrderedSubset<BodyProxy, WriteOrder> writeOrder_{&BodyProxy::listed};
  OrderedSubset<ColliderProxy, BySeq> seenColliders_{&ColliderProxy::listed};
  OrderedSubset<JointProxy, BySeq> seenJoints_{&JointProxy::listed};
  // In the order of first registration: a figure's bones one after the other, parents first.
  OrderedSubset<BodyProxy, BySeq> followers_{&BodyProxy::followListed};
  std::vector<BodyProxy*> mayFollow_;            // parked kinematic ones met in this step
  std::array<uint32_t, 32> layerRows_{};         // per layer, the layers it collides with
  std::vector<Ref<SceneObject>> changed_;        // noted since the last update
  const SceneObject* quietlyWritten_ = nullptr;  // its move is WriteBack's: not noted
  std::vector<BodyProxy*> changedBodies_;        // kept for reuse by SyncChanged
  std::vector<ColliderProxy*> changedColliders_;
  std::vector<ColliderProxy*> allColliders_;  // kept for reuse by a full update
  // Buffers kept for reuse, so that a step and a ray cast allocate nothing once warm.
  std::vector<TouchingPair> found_;
  std::vector<TouchingPair> begun_;
  std::vector<std::pair<float, TouchingPair>> timed_;
  std::vector<Delivery> deliveries_;
  std::vector<Ref<Component>> receivers_;
  std::vector<const btCollisionObject*> alongRay_;
  std::vector<BulletSpace::Met> met_;
  std::vector<RaycastHit> sweepHits_;
  // Registered (or, for colliders, left without a place) since the last update.
  std::vector<BodyProxy*> newBodies_;
  std::vector<ColliderProxy*> newColliders_;
  uint64_t nextId_ = 1;
  // A body came, went or changed parent above other watched objects: memberships and the write
  // order are stale.
  bool treeDirty_ = false;
};

}  // namespace engine
