/*
 * Puts objects into the tuned Bullet world and takes them out, steps it, and answers contact, ray
 * and sweep queries in terms of ColliderProxy. An object leads back to its proxy through its user
 * index and user pointer, which SideOf and ColliderOf read for the filters and gatherers. Sleeping
 * bodies are woken around what is added or removed and around static objects that move; justAdded_
 * saves the second waking when an object leaves right after it came. Step marks the bounds stale,
 * and the next AlongRay or Cast brings them up to date before it searches.
 */
#include "engine/physics/bullet_space.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/body_proxy.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/bullet_tuned_world.h"
#include "engine/physics/capsule_box_algorithm.h"
#include "engine/physics/collider_proxy.h"
#include "engine/physics/touch_rules.h"

namespace engine {
namespace {

bool Parked(const btCollisionObject& o) { return TunedWorld::MarkedParked(o); }

TouchSide SideOf(const btCollisionObject& object) {
  if (object.getUserIndex() == ColliderProxy::kBodyObject) {
    auto* body = static_cast<const BodyProxy*>(object.getUserPointer());
    if (const ColliderProxy* only = body->single)
      return {body, false, only->layer, only->collidesWith};
    // Several parts can differ in layer, so the body as a whole answers with no layer and a full
    // mask; PartsMayTouch then judges part against part.
    return {body, false, -1, ~0u};
  }
  if (object.getUserIndex() == ColliderProxy::kColliderObject)
    return static_cast<const ColliderProxy*>(object.getUserPointer())->side();
  return {};
}

// A body without solid colliders (its triggers are objects of their own) has nothing to touch
// with; its shape changes only while it is out of the world.
bool Bare(const btCollisionObject& object) {
  if (object.getUserIndex() != ColliderProxy::kBodyObject) return false;
  const btCollisionShape* shape = object.getCollisionShape();
  return shape->isCompound() &&
         static_cast<const btCompoundShape*>(shape)->getNumChildShapes() == 0;
}

// Broadphase: only what never changes while an object stays in the world.
struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
    if (TunedWorld::EitherParked(*o0, *o1)) return false;
    TouchSide a = SideOf(*o0);
    TouchSide b = SideOf(*o1);
    // Two objects of the same body never pair, and neither do two without a body, since both sides
    // then hold null.
    return (a.body || b.body) && a.body != b.body && !Bare(*o0) && !Bare(*o1);
  }
};

// Narrowphase: the full rule, every step, since flags and joints change at run time. A pair
// that may no longer touch loses its contact points at once.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                  const btDispatcherInfo& info) {
  auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  if (TunedWorld::EitherParked(*o0, *o1) || !MayTouch(SideOf(*o0), SideOf(*o1))) {
    // CollectTouching reports whatever points the manifolds hold, so points left here would keep a
    // forbidden pair touching.
    TunedWorld::DropContacts(pair, dispatcher);
    return;
  }
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// Parts of compound shapes: the layers of the two colliders.
bool PartsMayTouch(const btCollisionShape* s0, const btCollisionShape* s1) {
  auto* a = static_cast<const ColliderProxy*>(s0->getUserPointer());
  auto* b = static_cast<const ColliderProxy*>(s1->getUserPointer());
  // A shape with no proxy behind it has no layer to judge by, so it passes.
  if (!a || !b) return true;
  return MayTouch(a->side(), b->side());
}

// Gathers candidates by their bounds alone, in the order the broadphase meets them; the exact
// shape test is left to the caller. AlongRay must fill in the inverse direction, signs and length
// before the search.
struct RayGather : btBroadphaseRayCallback {
  explicit RayGather(std::vector<const btCollisionObject*>& hits) : hits(hits) {}
  std::vector<const btCollisionObject*>& hits;
  bool process(const btBroadphaseProxy* proxy) override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!Parked(*o)) hits.push_back(o);
    return true;
  }
};

// Wakes the dynamic bodies whose bounds overlap the tested box. `self` must be set first, or the
// object would wake itself.
struct WakeGather : btBroadphaseAabbCallback {
  const btCollisionObject* self = nullptr;
  bool process(const btBroadphaseProxy* proxy) override {
    auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (o != self && o->getUserIndex() == ColliderProxy::kBodyObject &&
        !o->isStaticOrKinematicObject() && !Parked(*o))
      o->activate(true);
    return true;
  }
};

// Collects the colliders a trigger passes through between two poses. The closest fraction is
// handed back unchanged, so that Bullet never shortens the sweep to the first hit. The separation
// is a fixed -1, not a measured depth.
struct SweepGather : btCollisionWorld::ConvexResultCallback {
  SweepGather(ColliderProxy& self, std::vector<TouchingPair>& out) : self(self), out(out) {}
  ColliderProxy& self;
  std::vector<TouchingPair>& out;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (Parked(*o)) return false;
    TouchSide other = SideOf(*o);
    other.layer = -1;  // compound parts are checked one by one below
    return o != self.object.get() && MayTouch(self.side(), other);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    // For a compound Bullet puts the child's index in m_triangleIndex; a hit on a plain shape
    // carries no shape info, and the -1 makes ColliderOf fall back on the only collider there is.
    int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderProxy* other = BulletSpace::ColliderOf(*r.m_hitCollisionObject, part);
    if (!other || other == &self || !MayTouch(self.side(), other->side()))
      return m_closestHitFraction;
    // Bullet may give the normal in the hit object's own frame; turning it by the object's basis
    // makes both cases world normals.
    btVector3 normal =
        normalInWorld ? r.m_hitNormalLocal
                      : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    out.push_back({&self, other, ToVec3(r.m_hitPointLocal), ToVec3(normal.normalized()), -1});
    return m_closestHitFraction;  // keep going: everything along the way counts
  }
};

// Like SweepGather, but the caller's test decides instead of the touch rules, and the fraction is
// kept so that Cast can sort by it. It holds references to both arguments, so it must not outlive
// the call.
struct CastGather : btCollisionWorld::ConvexResultCallback {
  CastGather(const std::function<bool(ColliderProxy&)>& accept, std::vector<BulletSpace::Met>& met)
      : accept(accept), met(met) {}
  const std::function<bool(ColliderProxy&)>& accept;
  std::vector<BulletSpace::Met>& met;

  // An object none of whose colliders the test takes is not swept against at all: a sweep that
  // leaves out the ground it stands on, or its own body, does no shape test for them.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    // The caller's test comes last because it may run once per part; it runs again for each hit,
    // as one accepted part lets the whole object through.
    return !Parked(*o) && ConvexResultCallback::needsCollision(proxy) && AnyPartAccepted(*o);
  }

  bool AnyPartAccepted(const btCollisionObject& o) const {
    const btCollisionShape* shape = o.getCollisionShape();
    bool several = o.getUserIndex() == ColliderProxy::kBodyObject &&
                   !static_cast<const BodyProxy*>(o.getUserPointer())->single && shape &&
                   shape->isCompound();
    if (!several) {
      ColliderProxy* only = BulletSpace::ColliderOf(o, -1);
      return only && accept(*only);
    }
    // A body without solid colliders has an empty compound, so the loop accepts nothing and the
    // body is skipped.
    int count = static_cast<const btCompoundShape*>(shape)->getNumChildShapes();
    for (int part = 0; part < count; ++part)
      if (ColliderProxy* c = BulletSpace::ColliderOf(o, part); c && accept(*c)) return true;
    return false;
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderProxy* other = BulletSpace::ColliderOf(*r.m_hitCollisionObject, part);
    if (!other || !accept(*other)) return m_closestHitFraction;
    btVector3 normal =
        normalInWorld ? r.m_hitNormalLocal
                      : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    met.push_back({other, static_cast<float>(r.m_hitFraction), ToVec3(r.m_hitPointLocal),
                   ToVec3(normal.normalized())});
    return m_closestHitFraction;  // keep going: everything along the way counts
  }
};

// Distance at which a ray leaves a box, or 0 when it misses it or the box lies behind; counted in
// lengths of `dir`. For a box from -1 to 1 on each axis, origin (-3, 0, 0) and direction (1, 0,
// 0), x gives 2 and 4, y and z are inside their slabs, and the result is 4.
float SlabExit(const btVector3& lo, const btVector3& hi, const Vec3& origin, const Vec3& dir) {
  float enter = 0;
  float exit = std::numeric_limits<float>::infinity();
  for (int i = 0; i < 3; ++i) {
    // Parallel to this pair of faces: dividing would give huge values or NaN, and the ray is
    // either between the faces all along or never.
    if (std::abs(dir[i]) < 1e-12f) {
      if (origin[i] < lo[i] || origin[i] > hi[i]) return 0;
      continue;
    }
    float t0 = (lo[i] - origin[i]) / dir[i];
    float t1 = (hi[i] - origin[i]) / dir[i];
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    exit = std::min(exit, t1);
  }
  return enter <= exit ? exit : 0;
}

}  // namespace

BulletSpace::BulletSpace()
    : filter_(std::make_unique<PairFilter>()),
      capsuleBox_(std::make_unique<CapsuleBoxCreateFuncs>()) {
  TunedWorld::FilterCompoundParts(&PartsMayTouch);
  tuned_ = std::make_unique<TunedWorld>();
  tuned_->dispatcher().setNearCallback(&NearCallback);
  CapsuleBoxAlgorithm::Register(tuned_->dispatcher(), *capsuleBox_);
  tuned_->SetRestBeforeSleep(kRestBeforeSleep);
  // The solver's rounds end early once a round changes the impulses by less than this (the sum
  // of their squares): bodies at rest and joints that hold are solved in a few rounds of ten.
  tuned_->world().getSolverInfo().m_leastSquaresResidualThreshold = kSolvedWithin;
  // Bullet keeps only the raw pointer, so filter_ has to live as long as the pair cache uses it.
  tuned_->broadphase().getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
  // World gravity stays zero; BodyProxy::ApplyProperties sets it on each body.
  tuned_->world().setGravity(btVector3(0, 0, 0));
  // Sleeping, static and kinematic objects keep their bounds; poses set by hand refresh them in
  // Moved (and adding refreshes them).
  tuned_->world().setForceUpdateAllAabbs(false);
  tuned_->MoveStillBoundsByHand();
}

BulletSpace::~BulletSpace() = default;

void BulletSpace::Add(btRigidBody& body) {
  justAdded_ = nullptr;
  WakeGather wake;
  wake.self = &body;
  tuned_->Add(body, &wake);
  // Set only once the add has woken the neighbours, so that a Remove or Forget coming next need
  // not wake them again.
  justAdded_ = &body;
}

void BulletSpace::AddParked(btRigidBody& body) {
  // Stays null afterwards, so a parked object never gets the shortcut that Add gives.
  justAdded_ = nullptr;
  WakeGather wake;
  wake.self = &body;
  tuned_->AddParked(body, &wake);
}

bool BulletSpace::AnyParked() const { return tuned_->ParkedCount() > 0; }

void BulletSpace::Remove(btRigidBody& body) {
  if (!Contains(body)) return;
  // Waking comes before the removal: WakeAround needs the object still in play, with its bounds in
  // the broadphase.
  if (!WokenSinceAdded(body)) WakeAround(body);
  tuned_->Remove(body);
}

void BulletSpace::Add(btCollisionObject& object) {
  justAdded_ = nullptr;
  WakeGather wake;
  wake.self = &object;
  tuned_->Add(object, &wake);
  justAdded_ = &object;
}

void BulletSpace::Remove(btCollisionObject& object) {
  if (!Contains(object)) return;
  if (!WokenSinceAdded(object)) WakeAround(object);
  tuned_->Remove(object);
}

void BulletSpace::Forget(btCollisionObject& object) {
  // Nothing to do for an object that was never added or is already forgotten. One that has a
  // handle but is not in play is still forgotten, just without waking its surroundings.
  if (!object.getBroadphaseHandle() || tuned_->Forgotten(object)) return;
  if (Contains(object) && !WokenSinceAdded(object)) WakeAround(object);
  tuned_->Forget(object);
}

void BulletSpace::FlushForgotten() {
  // If something was really flushed, the last add no longer counts, and the next removal wakes its
  // surroundings afresh.
  if (tuned_->FlushForgotten()) justAdded_ = nullptr;
}

void BulletSpace::RenewPairs(btCollisionObject& object) { tuned_->RenewPairs(object); }

// The `true` keeps Bullet from colliding the two bodies the joint links.
void BulletSpace::Add(btTypedConstraint& joint) { tuned_->world().addConstraint(&joint, true); }

void BulletSpace::Remove(btTypedConstraint& joint) { tuned_->world().removeConstraint(&joint); }

bool BulletSpace::Contains(const btCollisionObject& object) { return TunedWorld::InPlay(object); }

void BulletSpace::KeepParked(btCollisionObject& object) { tuned_->KeepParked(object); }

bool BulletSpace::Parked(const btCollisionObject& object) { return TunedWorld::Parked(object); }

void BulletSpace::Moved(btCollisionObject& object) {
  justAdded_ = nullptr;  // it may have moved into what the last object added woke
  if (!Contains(object)) return;
  // What rested on a static collider where it was, or lies where it now is, must take notice.
  // (Bullet marks kinematic bodies static too; those wake what they touch by themselves.)
  bool wake = object.isStaticObject() && !object.isKinematicObject();
  // WakeAround searches with the bounds stored in the broadphase, so the same call means the old
  // place before updateSingleAabb and the new one after it.
  if (wake) WakeAround(object);
  tuned_->world().updateSingleAabb(&object);
  if (wake) WakeAround(object);
}

// Answers once: a match clears justAdded_. Add A then Remove A gives true and skips the waking;
// with a Moved or Step in between it gives false, because bodies near A may have gone to sleep or
// changed.
bool BulletSpace::WokenSinceAdded(const btCollisionObject& object) {
  if (justAdded_ != &object) return false;
  justAdded_ = nullptr;
  return true;
}

void BulletSpace::WakeAround(const btCollisionObject& object) {
  if (!Contains(object)) return;
  WakeGather wake;
  wake.self = &object;
  const btBroadphaseProxy* p = object.getBroadphaseHandle();
  tuned_->broadphase().aabbTest(p->m_aabbMin, p->m_aabbMax, wake);
}

void BulletSpace::Step(float dt) {
  justAdded_ = nullptr;  // the step puts bodies to sleep
  tuned_->Step(dt);
  // One refresh serves all the queries until the next step. Reach and Sweep do not refresh, and
  // work with the bounds as they stand.
  boundsStale_ = true;
}

// Finds the collider behind an object, or behind one part of a compound. With three parts, part 1
// gives the second collider and -1 gives null, since the hit cannot be told apart; with one part a
// bad index still gives that part. Callers must expect null.
ColliderProxy* BulletSpace::ColliderOf(const btCollisionObject& object, int part) {
  if (object.getUserIndex() == ColliderProxy::kColliderObject)
    return static_cast<ColliderProxy*>(object.getUserPointer());
  if (object.getUserIndex() != ColliderProxy::kBodyObject) return nullptr;
  if (ColliderProxy* only = static_cast<const BodyProxy*>(object.getUserPointer())->single)
    return only;
  auto* compound = static_cast<const btCompoundShape*>(object.getCollisionShape());
  int count = compound->getNumChildShapes();
  if (part < 0 || part >= count) part = count == 1 ? 0 : -1;
  if (part < 0) return nullptr;
  return static_cast<ColliderProxy*>(compound->getChildShape(part)->getUserPointer());
}

void BulletSpace::CollectTouching(std::vector<TouchingPair>& out) const {
  int count = tuned_->dispatcher().getNumManifolds();
  for (int i = 0; i < count; ++i) {
    const btPersistentManifold* m = tuned_->dispatcher().getManifoldByIndexInternal(i);
    TouchingPair* last = nullptr;
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      ColliderProxy* a = ColliderOf(*m->getBody0(), pt.m_index0);
      ColliderProxy* b = ColliderOf(*m->getBody1(), pt.m_index1);
      if (!a || !b || a == b) continue;
      float d = pt.getDistance();
      if (last && last->a == a && last->b == b) {
        if (d >= last->separation) continue;
      } else {
        out.push_back({a, b});
        // push_back may move the whole vector, so the pointer is taken anew after each one.
        last = &out.back();
      }
      last->point = ToVec3((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
      // Bullet's normal on B points from b towards a; swapping the two colliders would mean
      // negating it.
      last->normal = ToVec3(pt.m_normalWorldOnB);
      last->separation = d;
    }
  }
}

void BulletSpace::AlongRay(const Vec3& from, const Vec3& to,
                           std::vector<const btCollisionObject*>& out) {
  out.clear();
  if (boundsStale_) {
    tuned_->UpdateAabbs();
    boundsStale_ = false;
    justAdded_ = nullptr;  // bodies' bounds moved
  }
  RayGather gather(out);
  btVector3 dir = ToBt(to - from);
  float length = dir.length();
  if (length <= 0) return;
  dir /= length;
  // From (0, 0, 0) to (0, 0, -5) the direction is (0, 0, -1), the inverse is (large, large, -1),
  // the signs are (0, 0, 1) and the limit is 5. The large number stands in for a division by zero.
  for (int i = 0; i < 3; ++i) {
    gather.m_rayDirectionInverse[i] = dir[i] == 0 ? BT_LARGE_FLOAT : 1 / dir[i];
    gather.m_signs[i] = gather.m_rayDirectionInverse[i] < 0;
  }
  gather.m_lambda_max = length;
  tuned_->broadphase().rayTest(ToBt(from), ToBt(to), gather);
}

// Cuts a long ray to where it leaves the bounds of everything in the broadphase, padded by 1. With
// bounds from -10 to 10, origin 0, direction (1, 0, 0) and a maximum of 1000 the result is 11.
// `direction` must have unit length to compare with maxDistance.
float BulletSpace::Reach(const Vec3& origin, const Vec3& direction, float maxDistance) const {
  btVector3 lo, hi;
  tuned_->broadphase().getBroadphaseAabb(lo, hi);
  btVector3 pad(1, 1, 1);
  return std::min(maxDistance, SlabExit(lo - pad, hi + pad, origin, direction));
}

void BulletSpace::Sweep(ColliderProxy& trigger, const btTransform& from, const btTransform& to,
                        std::vector<TouchingPair>& out) const {
  SweepGather gather(trigger, out);
  // The cast is unchecked, so the trigger's shape must be convex. Hits are added after whatever
  // `out` already holds.
  tuned_->world().convexSweepTest(static_cast<const btConvexShape*>(trigger.shape.get()), from, to,
                                  gather);
}

void BulletSpace::Cast(const btCollisionShape& shape, const btTransform& from,
                       const btTransform& to, const std::function<bool(ColliderProxy&)>& accept,
                       std::vector<Met>& out) {
  out.clear();
  // Bullet sweeps only convex shapes; another kind gives an empty result.
  if (!shape.isConvex()) return;
  if (boundsStale_) {
    tuned_->UpdateAabbs();
    boundsStale_ = false;
    justAdded_ = nullptr;  // bodies' bounds moved
  }
  CastGather gather(accept, out);
  tuned_->world().convexSweepTest(static_cast<const btConvexShape*>(&shape), from, to, gather);
  // Bullet reports hits in the order it meets the objects, so they are sorted nearest first. On a
  // sweep 4 long, a fraction of 0.25 is a hit after 1; equal fractions come in no set order.
  std::sort(out.begin(), out.end(),
            [](const Met& a, const Met& b) { return a.fraction < b.fraction; });
}

}  // namespace engine
