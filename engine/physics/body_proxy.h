#pragma once
// BodyProxy: the simulation's side of one RigidBody: a Bullet rigid body shaped by the body's
// solid colliders, centred on their common centre of mass, and the list of triggers that follow
// it. A body with one solid collider takes that collider's shape as it is, which lets Bullet use
// its direct shape-to-shape tests; any other number of them makes a compound shape.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/physics/proxy_life.h"
#include "engine/physics/rigid_body.h"

class btCompoundShape;
class btRigidBody;
class btTransform;

namespace engine {

class ColliderProxy;
class JointProxy;
class SceneObject;

// The physics world's count of steps taken, and the length of the last one.
struct StepClock {
  uint64_t steps = 0;
  float dt = 0;
};

class BodyProxy {
 public:
  BodyProxy(RigidBody& body, uint64_t id, const StepClock& clock);
  ~BodyProxy();
  BodyProxy(const BodyProxy&) = delete;
  BodyProxy& operator=(const BodyProxy&) = delete;

  RigidBody& component;
  uint64_t id;  // new for every registration

  // The body's shape unless it has exactly one solid collider (`single`); kept for reuse then.
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> rigid;
  // The centre-of-mass frame in the object's (unscaled) frame: body pose = object pose * this.
  Vec3 comPosition{0};
  Quat comRotation{1, 0, 0, 0};
  std::vector<ColliderProxy*> solids;     // in the compound, index for index
  std::vector<ColliderProxy*> triggers;   // follow the body
  std::vector<const BodyProxy*> jointed;  // sorted: a set of the bodies tied to this one
  std::vector<JointProxy*> joints;        // built joints with this body on either side
  BodyProxy* parentBody = nullptr;        // nearest body on an ancestor object
  const void* parentObject = nullptr;     // the object's parent when the tree was last read
  int depth = 0;                          // of the object in its hierarchy

  // Properties as last applied to the Bullet body.
  bool kinematic = false;
  bool colliding = true;  // false: parked in Bullet, with its triggers, following its transform
  bool shapeDirty = true;
  bool needsReinsert = false;  // its pairs in Bullet are stale (a part changed layer)
  unsigned stamp = 0;
  bool moved = false;        // its transform changed since the last update
  bool teleported = false;   // moved to its transform in the current update
  bool written = false;      // its pose was written to the transform after the last step
  bool queued = false;       // listed for the update before a ray cast
  bool jumped = false;       // set by code other than along a path since the last step
  uint8_t listed = 0;        // in the physics world's list of bodies that take part in a step
  uint8_t followListed = 0;  // in its list of followers

  bool JointedTo(const BodyProxy& other) const;
  // Registered again after a time kept (out of the simulation, its Bullet body kept): a new
  // id, and the state of a body just made. Its parts are placed anew.
  void Renew(uint64_t newId);
  const uint64_t seq;  // the first registration's id: its place in the physics world's lists
  ProxyLife life = ProxyLife::kRegistered;
  bool registered() const {
    return life == ProxyLife::kRegistered || life == ProxyLife::kFollowing;
  }
  bool forgotten() const { return life == ProxyLife::kForgotten; }
  // Code changed the transform since the last update, to `stamp`: a jump unless every change was
  // a move along a path.
  void NoteCodeMove(unsigned stamp);
  // The one solid collider whose shape the body uses directly (as of the last rebuild), or null.
  ColliderProxy* single = nullptr;
  // Rebuilds the shape and the mass properties from `solids`. The body must be out of the
  // Bullet world.
  void RebuildShape();
  // Applies mass, kinematic flag, damping, axis locks and gravity from the component. The body
  // must be out of the Bullet world when `kinematic` changes.
  void ApplyProperties(const Vec3& gravity, float dt);
  bool KinematicChanged() const { return component.isKinematic != kinematic; }

  // Bullet works out a kinematic body's velocity at each step from its pose at the step before
  // and its pose now. A parked body's velocity is read by nobody until it is asked for or the
  // body takes part again, so the step keeps the two poses (OweKinematicVelocity) and the sum is
  // done, by Bullet as the step would have, when it is needed (SettleVelocity). WriteBack's copy
  // of the velocity into the component waits the same way (OweVelocityCopy).
  void OweKinematicVelocity(float dt);
  struct alignas(16) OwedPose {
    unsigned char bytes[64];  // a Bullet pose (StorePose, bullet_tuned_world.h)
  };
  void OweVelocityCopy() { velocityCopyOwed_ = true; }
  bool VelocityOwed() const { return velocityOwed_; }
  void SettleVelocity() {
    if (velocityOwed_ || velocityCopyOwed_ || following()) Settle();
  }
  void ForgiveVelocityCopy() { velocityCopyOwed_ = false; }

  // Following: a parked kinematic body (one that collides with nothing, its parts unchanged)
  // that no step looks at any more. All it keeps of its motion is its pose at the last step in
  // which its transform changed and the one before; the velocity Bullet would have worked out
  // from its poses at the last two steps comes from them when asked for. Start after a step in
  // which it was parked; Follow at a step in which its transform changed; Stop before any other
  // use of the Bullet body, which then holds what the steps would have left in it.
  bool following() const { return life == ProxyLife::kFollowing; }
  // At each step, while it follows: its pose now, if its transform changed since the last step.
  // Only the follow state's first line is read otherwise, and one line of poses written
  // otherwise. Returns whether the object has another parent than when last seen.
  bool FollowIfChanged();
  // Ahead of FollowIfChanged: its first line, then (once that is in) what it reads and writes.
  const void* followHead() const { return &follow_; }
  void PrefetchFollowed() const {
    const FollowState& f = follow_;
    f.transform->Prefetch();
    __builtin_prefetch(f.poses[f.now ^ 1].bytes, 1);
  }
  bool CanFollow() const;
  void StartFollowing();
  void StopFollowing();

  btTransform SceneBodyPose() const;
  // The object's world pose that puts the body's centre of mass where Bullet has it.
  void ObjectPoseFromBody(Vec3& position, Quat& rotation) const;
  // The Bullet pose of a member collider's shape in the body's centre-of-mass frame.
  btTransform ChildPose(const ColliderProxy& member) const;

 private:
  void EmptyCompound();
  void Settle();
  void SettleFollowed();
  const btTransform& FollowedPose(int which);

  bool velocityOwed_ = false;
  bool velocityCopyOwed_ = false;
  float owedStep_ = 0;
  // The pose at the step before the owed one, kept in the proxy (a block of its own would be
  // one more cache miss per body and step).
  OwedPose owedFrom_ = {};

  const StepClock& clock_;
  // What a step reads of a follower, together: one line unless its transform changed, and then
  // one line of poses more.
  struct alignas(64) FollowState {
    const Transform* transform = nullptr;
    const Transform* parent = nullptr;  // its parent when last seen
    unsigned stamp = 0;   // the transform's change stamp at the last step (`stamp` meanwhile)
    int now = 0;          // which of poses is the pose now; the other, the one before
    uint64_t step = 0;    // the step of the last change
    Vec3 comPosition{0};  // the body's centre of mass as of StartFollowing
    Quat comRotation{1, 0, 0, 0};
    // A pose taken from the transform is kept as the transform gave it (a ScenePose) and made
    // into the body's Bullet pose only when that is read: most followers' poses never are.
    bool scenePose[2] = {false, false};
    alignas(64) OwedPose poses[2] = {};
    uint64_t copiedStep = 0;  // the step whose velocity the component holds
  };
  static_assert(offsetof(FollowState, poses) == 64, "a follower's step reads one line");
  struct ScenePose {
    Vec3 position;
    Quat rotation;
  };
  static_assert(sizeof(ScenePose) <= sizeof(OwedPose) && std::is_trivially_copyable_v<ScenePose>);
  FollowState follow_;

  std::vector<float> masses_;  // kept for reuse by RebuildShape
  Vec3 unitInertia_{0.1f};     // principal inertia per unit of mass
  float appliedMass_ = -1;
  bool warnedMass_ = false;
  Vec3 appliedGravity_{0};
  float appliedDrag_ = -1, appliedAngularDrag_ = -1, appliedDt_ = -1;
  Vec3 appliedLinearFactor_{-1}, appliedAngularFactor_{-1};
};

}  // namespace engine
