#pragma once
// BulletSpace: the Bullet world (TunedWorld, bullet_tuned_world.h) with the engine's pair filters
// applied at each stage (broadphase pairs, narrowphase pairs, parts of compound shapes), and the
// queries the physics world makes of it: the pairs touching after a step, the objects along a
// ray, and the colliders a moved trigger passed through. It speaks Bullet's public API only, and
// sets the world up as the game plays it: capsules and spheres meet boxes through
// CapsuleBoxAlgorithm, bodies at rest sleep after kRestBeforeSleep, the solver stops once solved.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/contact_tracker.h"

class btCollisionObject;
class btCollisionShape;
class btRigidBody;
class btTransform;
class btTypedConstraint;
struct btOverlapFilterCallback;

namespace engine {

class ColliderProxy;
class TunedWorld;
struct CapsuleBoxCreateFuncs;

class BulletSpace {
 public:
  // A body nearly at rest for this long sleeps (Bullet's own two seconds kept felled figures and
  // crates put back at a restart in the simulation long after they came to rest).
  static constexpr float kRestBeforeSleep = 0.5f;
  // The solver stops once a round of it changes the impulses by less than this (sum of squares,
  // in N²s²).
  static constexpr float kSolvedWithin = 1e-5f;

  BulletSpace();
  ~BulletSpace();
  BulletSpace(const BulletSpace&) = delete;
  BulletSpace& operator=(const BulletSpace&) = delete;

  // Adding and removing wakes the sleeping bodies around the object, which may have rested on it.
  // A removed object is parked, not taken out of Bullet: it keeps its place in the broadphase,
  // away from everything, meets nothing and is not simulated, so that adding it again costs no
  // allocation and no search through the world's lists. Forget takes it out for good.
  void Add(btRigidBody& body);
  void Remove(btRigidBody& body);
  // A body's first add followed at once by its removal, as Add then Remove leave it. While no
  // object is parked, the first park's place in the broadphase depends on what stands in the
  // scene: a body that has others taken out between its add and its removal is then added and
  // removed as usual.
  void AddParked(btRigidBody& body);
  bool AnyParked() const;
  void Add(btCollisionObject& object);
  void Remove(btCollisionObject& object);
  // Taken out at the next FlushForgotten (before anything is added, so that Bullet's lists keep
  // the order they would have had): the object must stay alive until then.
  void Forget(btCollisionObject& object);
  // Takes out every object forgotten since the last flush, in one walk over Bullet's pairs.
  void FlushForgotten();
  // Drops the object's pairs, which form anew (with the algorithms for its present shape) when
  // it is next added. Parking keeps them: they lapse by themselves, as they meet nothing.
  void RenewPairs(btCollisionObject& object);
  void Add(btTypedConstraint& joint);
  void Remove(btTypedConstraint& joint);
  // In the simulation (and not parked).
  static bool Contains(const btCollisionObject& object);
  static bool Parked(const btCollisionObject& object);
  // After an activation state was forced on a parked object: it takes that state when it is
  // added again, and stays out of the simulation until then. (Bullet still works out a parked
  // kinematic body's velocity from the poses it is given at each step.) Also after a parked
  // body turned kinematic or dynamic: the step's search for islands looks at it again.
  void KeepParked(btCollisionObject& object);
  // After a pose set by hand: refreshes the object's bounds, and wakes what a static object
  // moved into.
  void Moved(btCollisionObject& object);

  void Step(float dt);

  // Every pair of colliders with a contact point after the last step.
  void CollectTouching(std::vector<TouchingPair>& out) const;
  // The objects whose bounds the ray from `from` to `to` crosses, into `out` (cleared first).
  void AlongRay(const Vec3& from, const Vec3& to, std::vector<const btCollisionObject*>& out);
  // How far along the ray anything can be: maxDistance cut to the bounds of all objects.
  float Reach(const Vec3& origin, const Vec3& direction, float maxDistance) const;
  // The colliders that `trigger` passes through when moved from `from` to `to`.
  void Sweep(ColliderProxy& trigger, const btTransform& from, const btTransform& to,
             std::vector<TouchingPair>& out) const;

  // Every collider that `shape` meets when moved from `from` to `to` and that `accept` takes,
  // with the share of the way at which it is met; nearest first.
  struct Met {
    ColliderProxy* collider;
    float fraction;
    Vec3 point;
    Vec3 normal;
  };
  // Into `out` (cleared first), which keeps its room from cast to cast.
  void Cast(const btCollisionShape& shape, const btTransform& from, const btTransform& to,
            const std::function<bool(ColliderProxy&)>& accept, std::vector<Met>& out);

  // The collider that a collision object (and, for a body, the part of its compound) stands for.
  static ColliderProxy* ColliderOf(const btCollisionObject& object, int part);

 private:
  void WakeAround(const btCollisionObject& object);
  // An object taken out right after it was added, with only other objects taken out between,
  // has woken what it woke when added: the same bodies lie in its bounds, and nothing but a
  // step puts a body to sleep. True once for the object added last.
  bool WokenSinceAdded(const btCollisionObject& object);

  std::unique_ptr<btOverlapFilterCallback> filter_;  // outlives the world, which holds it
  // Capsules against boxes, without Bullet's general convex test; outlives the world.
  std::unique_ptr<CapsuleBoxCreateFuncs> capsuleBox_;
  std::unique_ptr<TunedWorld> tuned_;
  const btCollisionObject* justAdded_ = nullptr;  // the object added last, until anything moves
  bool boundsStale_ = false;  // bodies moved in the last step; their bounds lag one step
};

}  // namespace engine
