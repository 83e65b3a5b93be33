#include "engine/physics/body_proxy.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <type_traits>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/bullet_space.h"
#include "engine/physics/bullet_tuned_world.h"
#include "engine/physics/collider_proxy.h"

namespace engine {
namespace {

static_assert(sizeof(BodyProxy::OwedPose) == 64 && alignof(BodyProxy::OwedPose) == 16);

// Inertia per unit of mass of a body without solid colliders: a sphere of radius 0.5.
constexpr float kBareInertia = 0.1f;

// Bullet scales velocity by (1 - damping)^dt each step; the engine's drag divides it by
// (1 + drag * dt), which stays meaningful for drags above one.
float DampingFor(float drag, float dt) {
  if (!(drag > 0)) return 0;
  return std::clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
}

Vec3 Unlocked(bool x, bool y, bool z) {
  return {x ? 0.0f : 1.0f, y ? 0.0f : 1.0f, z ? 0.0f : 1.0f};
}

}  // namespace

BodyProxy::BodyProxy(RigidBody& body, uint64_t id, const StepClock& clock)
    : component(body), id(id), seq(id), clock_(clock) {
  compound = std::make_unique<btCompoundShape>();
  btRigidBody::btRigidBodyConstructionInfo info(
      1, nullptr, compound.get(), btVector3(kBareInertia, kBareInertia, kBareInertia));
  rigid = std::make_unique<btRigidBody>(info);
  rigid->setUserPointer(this);
  rigid->setUserIndex(ColliderProxy::kBodyObject);
  // Gravity is set per body, so that a change of the world's gravity never overrides a body's
  // own choice.
  rigid->setFlags(rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
}

BodyProxy::~BodyProxy() = default;

bool BodyProxy::JointedTo(const BodyProxy& other) const {
  if (jointed.empty()) return false;
  if (jointed.size() <= 4)
    return std::find(jointed.begin(), jointed.end(), &other) != jointed.end();
  return std::binary_search(jointed.begin(), jointed.end(), &other);
}

void BodyProxy::EmptyCompound() {
  if (!compound) return;
  for (int i = compound->getNumChildShapes() - 1; i >= 0; --i) compound->removeChildShapeByIndex(i);
  compound->recalculateLocalAabb();
}

void BodyProxy::Renew(uint64_t newId) {
  id = newId;
  velocityOwed_ = velocityCopyOwed_ = false;
  life = ProxyLife::kRegistered;
  // As a body made new would be: at rest, awake, with every property applied afresh.
  rigid->setLinearVelocity(btVector3(0, 0, 0));
  rigid->setAngularVelocity(btVector3(0, 0, 0));
  rigid->setInterpolationLinearVelocity(btVector3(0, 0, 0));
  rigid->setInterpolationAngularVelocity(btVector3(0, 0, 0));
  rigid->clearForces();
  rigid->setDeactivationTime(0);
  parentBody = nullptr;
  parentObject = nullptr;
  depth = 0;
  kinematic = false;
  colliding = true;
  shapeDirty = true;
  needsReinsert = false;
  stamp = 0;
  moved = teleported = written = queued = jumped = false;
  appliedMass_ = -1;
  appliedGravity_ = Vec3(0);
  appliedDrag_ = appliedAngularDrag_ = appliedDt_ = -1;
  appliedLinearFactor_ = appliedAngularFactor_ = Vec3(-1);
}

void BodyProxy::RebuildShape() {
  shapeDirty = false;
  appliedMass_ = -1;  // the inertia changes
  if (solids.size() == 1) {
    // The collider's own frame is the centre-of-mass frame, and its inertia is diagonal there.
    ColliderProxy& s = *solids.front();
    s.childIndex = -1;
    comPosition = s.localPosition;
    comRotation = s.localRotation;
    btVector3 inertia;
    s.shape->calculateLocalInertia(1, inertia);
    unitInertia_ = glm::max(ToVec3(inertia), Vec3(1e-6f));
    rigid->setCollisionShape(s.shape.get());
    EmptyCompound();  // kept for the day the body has no part or several again
    single = &s;
    return;
  }
  single = nullptr;
  if (solids.empty()) {
    // A bare body: the same empty compound serves every time, so that a pooled object made
    // ready again allocates nothing.
    if (!compound) compound = std::make_unique<btCompoundShape>();
    EmptyCompound();
    comPosition = Vec3(0);
    comRotation = Quat(1, 0, 0, 0);
    unitInertia_ = Vec3(kBareInertia);
    rigid->setCollisionShape(compound.get());
    return;
  }
  auto next = std::make_unique<btCompoundShape>(true, static_cast<int>(solids.size()));
  float total = 0;
  for (ColliderProxy* s : solids) total += Volume(s->scaled);
  std::vector<btScalar>& masses = masses_;
  masses.clear();
  for (size_t i = 0; i < solids.size(); ++i) {
    ColliderProxy& s = *solids[i];
    s.childIndex = static_cast<int>(i);
    next->addChildShape(ToBt(s.localPosition, s.localRotation), s.shape.get());
    masses.push_back(total > 0 ? Volume(s.scaled) / total : 1.0f / solids.size());
  }
  comPosition = Vec3(0);
  comRotation = Quat(1, 0, 0, 0);
  unitInertia_ = Vec3(kBareInertia);
  {
    btTransform principal;
    btVector3 inertia;
    next->calculatePrincipalAxisTransform(masses.data(), principal, inertia);
    btTransform toPrincipal = principal.inverse();
    for (int i = 0; i < next->getNumChildShapes(); ++i)
      next->updateChildTransform(i, toPrincipal * next->getChildTransform(i), false);
    next->recalculateLocalAabb();
    comPosition = ToVec3(principal.getOrigin());
    comRotation = glm::normalize(ToQuat(principal.getRotation()));
    unitInertia_ = glm::max(ToVec3(inertia), Vec3(1e-6f));
  }
  rigid->setCollisionShape(next.get());
  compound = std::move(next);
}

void BodyProxy::ApplyProperties(const Vec3& gravity, float dt) {
  const RigidBody& c = component;
  float mass = std::max(c.mass, RigidBody::kMinMass);
  if (c.mass <= 0 && !warnedMass_) {
    warnedMass_ = true;
    Log::Warning("physics: RigidBody on " + c.object().name() +
                 " has a mass of zero or less; using the smallest mass instead");
  }
  if (appliedMass_ != mass || c.isKinematic != kinematic) {
    appliedMass_ = mass;
    kinematic = c.isKinematic;
    int flags = rigid->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (kinematic) {
      rigid->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
      rigid->setMassProps(0, btVector3(0, 0, 0));
      rigid->forceActivationState(DISABLE_DEACTIVATION);
    } else {
      rigid->setCollisionFlags(flags);
      rigid->setMassProps(mass, ToBt(unitInertia_ * mass));
      rigid->forceActivationState(ACTIVE_TAG);
      rigid->activate(true);
    }
    rigid->updateInertiaTensor();
    appliedGravity_ = Vec3(std::numeric_limits<float>::quiet_NaN());
  }
  Vec3 g = c.useGravity ? gravity : Vec3(0);
  if (g != appliedGravity_) {
    appliedGravity_ = g;
    rigid->setGravity(ToBt(g));
    if (!kinematic) rigid->activate(true);
  }
  if (dt > 0 &&
      (c.drag != appliedDrag_ || c.angularDrag != appliedAngularDrag_ || dt != appliedDt_)) {
    appliedDrag_ = c.drag;
    appliedAngularDrag_ = c.angularDrag;
    appliedDt_ = dt;
    rigid->setDamping(DampingFor(c.drag, dt), DampingFor(c.angularDrag, dt));
  }
  Vec3 linear = Unlocked(c.freezePositionX, c.freezePositionY, c.freezePositionZ);
  Vec3 angular = Unlocked(c.freezeRotationX, c.freezeRotationY, c.freezeRotationZ);
  if (linear != appliedLinearFactor_ || angular != appliedAngularFactor_) {
    appliedLinearFactor_ = linear;
    appliedAngularFactor_ = angular;
    rigid->setLinearFactor(ToBt(linear));
    rigid->setAngularFactor(ToBt(angular));
    if (!kinematic) rigid->activate(true);
  }
}

void BodyProxy::NoteCodeMove(unsigned stamp) {
  if (component.pathBroken_ || stamp != component.pathStamp_) jumped = true;
  component.pathBroken_ = false;
}

void BodyProxy::OweKinematicVelocity(float dt) {
  // As Bullet: no step, no velocity; nothing for a sleeping or a dynamic body.
  if (dt == 0 || following() || rigid->getActivationState() == ISLAND_SLEEPING ||
      !rigid->isKinematicObject())
    return;
  StorePose(owedFrom_.bytes, rigid->getInterpolationWorldTransform());
  rigid->setInterpolationWorldTransform(rigid->getWorldTransform());
  owedStep_ = dt;
  velocityOwed_ = true;
}

void BodyProxy::Settle() {
  if (following()) {
    SettleFollowed();
    return;
  }
  if (velocityOwed_) {
    velocityOwed_ = false;
    // Bullet's own sum on the poses of the owed step (the interpolation pose is the later one;
    // the world pose may have moved on since, before a ray cast).
    btTransform now = rigid->getWorldTransform();
    rigid->setWorldTransform(rigid->getInterpolationWorldTransform());
    rigid->setInterpolationWorldTransform(StoredPose(owedFrom_.bytes));
    rigid->saveKinematicState(owedStep_);
    rigid->setWorldTransform(now);
  }
  if (velocityCopyOwed_) {
    velocityCopyOwed_ = false;
    component.velocity_ = ToVec3(rigid->getLinearVelocity());
    component.angularVelocity_ = ToVec3(rigid->getAngularVelocity());
  }
}

bool BodyProxy::CanFollow() const {
  if (life != ProxyLife::kRegistered || colliding || component.colliding() || !kinematic ||
      !component.isKinematic || shapeDirty || needsReinsert || !velocityOwed_ ||
      !BulletSpace::Parked(*rigid) || parentObject != component.object().parent())
    return false;
  auto unchanged = [](const ColliderProxy* c) {
    return !c->needsPlacing && c->collider.isTrigger == c->trigger;
  };
  return std::all_of(solids.begin(), solids.end(), unchanged) &&
         std::all_of(triggers.begin(), triggers.end(), unchanged);
}

// After the step just taken: the Bullet body holds the pose of this step as its world and
// interpolation poses, and the one of the step before as the owed one.
void BodyProxy::StartFollowing() {
  life = ProxyLife::kFollowing;
  FollowState& f = follow_;
  f.transform = &component.transform();
  f.parent = f.transform->parent();
  f.stamp = stamp;
  f.now = 0;
  StorePose(f.poses[0].bytes, rigid->getWorldTransform());
  StorePose(f.poses[1].bytes, StoredPose(owedFrom_.bytes));
  f.scenePose[0] = f.scenePose[1] = false;
  f.step = clock_.steps;
  f.copiedStep = velocityCopyOwed_ ? clock_.steps - 1 : clock_.steps;
  velocityOwed_ = velocityCopyOwed_ = false;
  f.comPosition = comPosition;
  f.comRotation = comRotation;
}

const btTransform& BodyProxy::FollowedPose(int which) {
  FollowState& f = follow_;
  if (f.scenePose[which]) {
    f.scenePose[which] = false;
    ScenePose p;
    std::memcpy(&p, f.poses[which].bytes, sizeof p);
    StorePose(f.poses[which].bytes,
              ToBt(p.position, p.rotation) * ToBt(f.comPosition, f.comRotation));
  }
  return StoredPose(f.poses[which].bytes);
}

// During the update before the step to come.
bool BodyProxy::FollowIfChanged() {
  FollowState& f = follow_;
  const Transform& t = *f.transform;
  unsigned now = t.changeStamp();
  if (now == f.stamp) return false;
  f.stamp = now;
  f.now ^= 1;
  ScenePose p{t.position(), t.rotation()};
  std::memcpy(f.poses[f.now].bytes, &p, sizeof p);
  f.scenePose[f.now] = true;
  f.step = clock_.steps + 1;
  if (t.parent() == f.parent) return false;
  f.parent = t.parent();
  return true;
}

// What the steps since StartFollowing would have left in the Bullet body: its pose of the last
// step, world and interpolation alike, and the velocity of that step owed.
void BodyProxy::StopFollowing() {
  if (!following()) return;
  life = ProxyLife::kRegistered;
  const FollowState& f = follow_;
  stamp = f.stamp;
  const btTransform& now = FollowedPose(f.now);
  rigid->setWorldTransform(now);
  rigid->setInterpolationWorldTransform(now);
  StorePose(owedFrom_.bytes, f.step == clock_.steps ? FollowedPose(f.now ^ 1) : now);
  owedStep_ = clock_.dt;
  velocityOwed_ = true;
  velocityCopyOwed_ = f.copiedStep != clock_.steps;
}

// Bullet's own sum, on the poses of the last step and the one before (the same pose twice when
// the transform did not change in the last step).
void BodyProxy::SettleFollowed() {
  FollowState& f = follow_;
  if (f.copiedStep == clock_.steps) return;
  f.copiedStep = clock_.steps;
  const btTransform& now = FollowedPose(f.now);
  rigid->setWorldTransform(now);
  rigid->setInterpolationWorldTransform(f.step == clock_.steps ? FollowedPose(f.now ^ 1) : now);
  rigid->saveKinematicState(clock_.dt);
  component.velocity_ = ToVec3(rigid->getLinearVelocity());
  component.angularVelocity_ = ToVec3(rigid->getAngularVelocity());
}

btTransform BodyProxy::SceneBodyPose() const {
  const Transform& t = component.transform();
  return ToBt(t.position(), t.rotation()) * ToBt(comPosition, comRotation);
}

void BodyProxy::ObjectPoseFromBody(Vec3& position, Quat& rotation) const {
  btTransform object = rigid->getWorldTransform() * ToBt(comPosition, comRotation).inverse();
  position = ToVec3(object.getOrigin());
  rotation = glm::normalize(ToQuat(object.getRotation()));
}

// The frames compared bit for bit: equal frames give the very pose worked out before.
static_assert(sizeof(ColliderProxy::ChildFrames) == 2 * sizeof(Vec3) + 2 * sizeof(Quat),
              "no padding in the frames compared");

btTransform BodyProxy::ChildPose(const ColliderProxy& member) const {
  ColliderProxy::ChildPoseMemo& memo = member.childPose;
  const ColliderProxy::ChildFrames from{comPosition, comRotation, member.localPosition,
                                        member.localRotation};
  if (memo.made == 0 || std::memcmp(&memo.from, &from, sizeof from) != 0) {
    StorePose(memo.pose, ToBt(comPosition, comRotation).inverse() *
                             ToBt(member.localPosition, member.localRotation));
    memo.from = from;
    memo.made = memo.made + 1 ? memo.made + 1 : 1;
  }
  return StoredPose(memo.pose);
}

}  // namespace engine
