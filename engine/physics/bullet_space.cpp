#include "engine/physics/bullet_space.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/body_proxy.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/collider_proxy.h"
#include "engine/physics/parked_island_manager.h"
#include "engine/physics/pooled_dispatcher.h"
#include "engine/physics/touch_rules.h"

namespace engine {
namespace {

// Marks on a Bullet object's second user index (Bullet's default there is -1: none set).
constexpr int kParkedMark = 1;  // parked: meets nothing, not simulated
constexpr int kListedMark = 2;  // a body among those Bullet integrates
constexpr int kForgottenMark = 4;  // taken out at the next flush

bool HasMark(const btCollisionObject& o, int mark) {
  return o.getUserIndex2() > 0 && (o.getUserIndex2() & mark) != 0;
}

void SetMark(btCollisionObject& o, int mark, bool on) {
  int marks = std::max(o.getUserIndex2(), 0);
  o.setUserIndex2(on ? marks | mark : marks & ~mark);
}

TouchSide SideOf(const btCollisionObject& object) {
  if (object.getUserIndex() == ColliderProxy::kBodyObject) {
    auto* body = static_cast<const BodyProxy*>(object.getUserPointer());
    if (const ColliderProxy* only = body->single)
      return {body, false, only->layer, only->collidesWith};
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
    if (HasMark(*o0, kParkedMark) || HasMark(*o1, kParkedMark)) return false;
    TouchSide a = SideOf(*o0);
    TouchSide b = SideOf(*o1);
    return (a.body || b.body) && a.body != b.body && !Bare(*o0) && !Bare(*o1);
  }
};

void DropAlgorithm(btBroadphasePair& pair, btCollisionDispatcher& dispatcher) {
  if (!pair.m_algorithm) return;
  pair.m_algorithm->~btCollisionAlgorithm();
  dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
  pair.m_algorithm = nullptr;
}

// Narrowphase: the full rule, every step, since flags and joints change at run time. A pair
// that may no longer touch loses its contact points at once.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                  const btDispatcherInfo& info) {
  auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  if (HasMark(*o0, kParkedMark) || HasMark(*o1, kParkedMark)) {
    DropAlgorithm(pair, dispatcher);
    return;
  }
  TouchSide a = SideOf(*static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject));
  TouchSide b = SideOf(*static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject));
  if (!MayTouch(a, b)) {
    DropAlgorithm(pair, dispatcher);
    return;
  }
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// Parts of compound shapes: the layers of the two colliders.
bool PartsMayTouch(const btCollisionShape* s0, const btCollisionShape* s1) {
  auto* a = static_cast<const ColliderProxy*>(s0->getUserPointer());
  auto* b = static_cast<const ColliderProxy*>(s1->getUserPointer());
  if (!a || !b) return true;
  return MayTouch(a->side(), b->side());
}

struct RayGather : btBroadphaseRayCallback {
  explicit RayGather(std::vector<const btCollisionObject*>& hits) : hits(hits) {}
  std::vector<const btCollisionObject*>& hits;
  bool process(const btBroadphaseProxy* proxy) override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!HasMark(*o, kParkedMark)) hits.push_back(o);
    return true;
  }
};

struct WakeGather : btBroadphaseAabbCallback {
  const btCollisionObject* self = nullptr;
  bool process(const btBroadphaseProxy* proxy) override {
    auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (o != self && o->getUserIndex() == ColliderProxy::kBodyObject &&
        !o->isStaticOrKinematicObject() && !HasMark(*o, kParkedMark))
      o->activate(true);
    return true;
  }
};

struct SweepGather : btCollisionWorld::ConvexResultCallback {
  SweepGather(ColliderProxy& self, std::vector<TouchingPair>& out) : self(self), out(out) {}
  ColliderProxy& self;
  std::vector<TouchingPair>& out;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (HasMark(*o, kParkedMark)) return false;
    TouchSide other = SideOf(*o);
    other.layer = -1;  // compound parts are checked one by one below
    return o != self.object.get() && MayTouch(self.side(), other);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderProxy* other = BulletSpace::ColliderOf(*r.m_hitCollisionObject, part);
    if (!other || other == &self || !MayTouch(self.side(), other->side()))
      return m_closestHitFraction;
    btVector3 normal =
        normalInWorld ? r.m_hitNormalLocal
                      : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    out.push_back({&self, other, ToVec3(r.m_hitPointLocal), ToVec3(normal.normalized()), -1});
    return m_closestHitFraction;  // keep going: everything along the way counts
  }
};

struct CastGather : btCollisionWorld::ConvexResultCallback {
  CastGather(const std::function<bool(ColliderProxy&)>& accept, std::vector<BulletSpace::Met>& met)
      : accept(accept), met(met) {}
  const std::function<bool(ColliderProxy&)>& accept;
  std::vector<BulletSpace::Met>& met;

  // An object none of whose colliders the test takes is not swept against at all: a sweep that
  // leaves out the ground it stands on, or its own body, does no shape test for them.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return !HasMark(*o, kParkedMark) && ConvexResultCallback::needsCollision(proxy) &&
           AnyPartAccepted(*o);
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

float SlabExit(const btVector3& lo, const btVector3& hi, const Vec3& origin, const Vec3& dir) {
  float enter = 0;
  float exit = std::numeric_limits<float>::infinity();
  for (int i = 0; i < 3; ++i) {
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

// Bullet's world, but the walks of a step over every object skip the parked ones without
// looking at them (a living figure's bones are most of the objects of a crowded level), by a
// mark per place in Bullet's list kept beside it. Parked objects are not simulated: Bullet would
// pass them over anyway. (The physics world owes a parked kinematic body its velocity itself.)
class StepWorld : public btDiscreteDynamicsWorld {
 public:
  StepWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
            btConstraintSolver* solver, btCollisionConfiguration* config)
      : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config) {
    m_islandManager->~btSimulationIslandManager();
    btAlignedFree(m_islandManager);
    m_islandManager = &islands_;
    m_ownsIslandManager = false;
  }

  // Index for index with m_collisionObjects: a ParkState (any but kInPlay is parked).
  std::vector<uint8_t> parkedAt;
  // Index for index with m_collisionObjects too: a body's place in the list of bodies Bullet
  // integrates, or -1 when it is not on it.
  std::vector<int> integratedAt;

  void updateAabbs() override {
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
      if (parkedAt[i]) continue;
      btCollisionObject* o = m_collisionObjects[i];
      if (m_forceUpdateAllAabbs || o->isActive()) updateSingleAabb(o);
    }
  }

 protected:
  void saveKinematicState(btScalar timeStep) override {
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
      if (parkedAt[i]) continue;
      btRigidBody* body = btRigidBody::upcast(m_collisionObjects[i]);
      if (!body || body->getActivationState() == ISLAND_SLEEPING || !body->isKinematicObject())
        continue;
      body->saveKinematicState(timeStep);
    }
  }

 private:
  ParkedIslandManager islands_{parkedAt};
};

StepWorld& Stepper(btDiscreteDynamicsWorld& world) { return static_cast<StepWorld&>(world); }

struct DropForgottenPairs : btOverlapCallback {
  bool processOverlap(btBroadphasePair& pair) override {
    return HasMark(*static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject), kForgottenMark) ||
           HasMark(*static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject), kForgottenMark);
  }
};

}  // namespace

// Bullet's pair cache walks all its pairs for each object taken out; a flush walks them once for
// all the objects it takes out, and has the walks for each one skipped.
class BulletSpace::PairCache : public btHashedOverlappingPairCache {
 public:
  bool walksSkipped = false;
  void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override {
    if (!walksSkipped) btHashedOverlappingPairCache::cleanProxyFromPairs(proxy, dispatcher);
  }
  void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy,
                                             btDispatcher* dispatcher) override {
    if (!walksSkipped)
      btHashedOverlappingPairCache::removeOverlappingPairsContainingProxy(proxy, dispatcher);
  }
};

BulletSpace::BulletSpace() {
  // Bullet reads these two hooks for every compound part; they only look at the shapes' own
  // user pointers, so one setting serves every world.
  gCompoundChildShapePairCallback = &PartsMayTouch;
  gCompoundCompoundChildShapePairCallback = &PartsMayTouch;
  // Contact pools for a small level; the dispatcher grows them to what the level needs (Bullet's
  // own 4096 of each would touch 4 MiB at every start).
  constexpr int kFirstContactPool = 64;
  btDefaultCollisionConstructionInfo pools;
  pools.m_defaultMaxPersistentManifoldPoolSize = kFirstContactPool;
  pools.m_defaultMaxCollisionAlgorithmPoolSize = kFirstContactPool;
  config_ = std::make_unique<btDefaultCollisionConfiguration>(pools);
  dispatcher_ = std::make_unique<PooledDispatcher>(config_.get());
  dispatcher_->setNearCallback(&NearCallback);
  pairs_ = std::make_unique<PairCache>();
  broadphase_ = std::make_unique<btDbvtBroadphase>(pairs_.get());
  filter_ = std::make_unique<PairFilter>();
  broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ = std::make_unique<StepWorld>(dispatcher_.get(), broadphase_.get(),
                                                     solver_.get(), config_.get());
  world_->setGravity(btVector3(0, 0, 0));
  // Sleeping and static objects keep their bounds; poses set by hand refresh them in Moved.
  world_->setForceUpdateAllAabbs(false);
}

BulletSpace::~BulletSpace() {
  FlushForgotten();
  // Whatever is left goes with the world; its pairs go first, in one walk.
  pairs_->walksSkipped = false;
  btBroadphasePairArray& pairs = pairs_->getOverlappingPairArray();
  while (pairs.size() > 0) {
    btBroadphasePair& last = pairs[pairs.size() - 1];
    pairs_->removeOverlappingPair(last.m_pProxy0, last.m_pProxy1, dispatcher_.get());
  }
  pairs_->walksSkipped = true;
  world_.reset();
}

void BulletSpace::Add(btRigidBody& body) {
  justAdded_ = nullptr;
  if (Parked(body)) {
    Unpark(body);
    ListForIntegration(body, !body.isStaticObject());
  } else {
    FlushForgotten();
    world_->addRigidBody(&body);
    StepWorld& stepper = Stepper(*world_);
    stepper.parkedAt.push_back(0);
    bool listed = !body.isStaticObject();  // Bullet lists it itself, at the end
    stepper.integratedAt.push_back(listed ? world_->getNonStaticRigidBodies().size() - 1 : -1);
    SetMark(body, kListedMark, listed);
  }
  WakeAround(body);
  justAdded_ = &body;
}

void BulletSpace::Remove(btRigidBody& body) {
  if (!Contains(body)) return;
  if (!WokenSinceAdded(body)) WakeAround(body);
  ListForIntegration(body, false);
  Park(body);
}

void BulletSpace::Add(btCollisionObject& object) {
  justAdded_ = nullptr;
  if (Parked(object)) {
    Unpark(object);
  } else {
    FlushForgotten();
    world_->addCollisionObject(&object);
    Stepper(*world_).parkedAt.push_back(0);
    Stepper(*world_).integratedAt.push_back(-1);
  }
  WakeAround(object);
  justAdded_ = &object;
}

void BulletSpace::Remove(btCollisionObject& object) {
  if (!Contains(object)) return;
  if (!WokenSinceAdded(object)) WakeAround(object);
  Park(object);
}

void BulletSpace::Forget(btCollisionObject& object) {
  if (!object.getBroadphaseHandle() || HasMark(object, kForgottenMark)) return;
  if (Contains(object)) {
    if (!WokenSinceAdded(object)) WakeAround(object);
    Park(object);  // meets nothing until it goes
  }
  if (btRigidBody* body = btRigidBody::upcast(&object)) ListForIntegration(*body, false);
  SetMark(object, kForgottenMark, true);
  forgotten_.push_back(&object);
}

void BulletSpace::FlushForgotten() {
  if (forgotten_.empty()) return;
  justAdded_ = nullptr;
  DropForgottenPairs drop;
  pairs_->processAllOverlappingPairs(&drop, dispatcher_.get());
  pairs_->walksSkipped = true;
  // In the order they were forgotten, as one by one: Bullet fills each hole with its last object.
  std::vector<uint8_t>& parkedAt = Stepper(*world_).parkedAt;
  std::vector<int>& integratedAt = Stepper(*world_).integratedAt;
  for (btCollisionObject* o : forgotten_) {
    int at = o->getWorldArrayIndex();
    world_->btCollisionWorld::removeCollisionObject(o);  // off the integrated list already
    o->setUserIndex2(-1);
    parkedAt[at] = parkedAt.back();  // the last object took its place
    parkedAt.pop_back();
    integratedAt[at] = integratedAt.back();
    integratedAt.pop_back();
  }
  pairs_->walksSkipped = false;
  forgotten_.clear();
}

unsigned BulletSpace::ParkingPoint(unsigned n) {
  unsigned r = 0;
  for (int bit = 0; bit < 16; ++bit) r |= ((n >> bit) & 1u) << (15 - bit);
  return r;
}

void BulletSpace::RenewPairs(btCollisionObject& object) {
  if (btBroadphaseProxy* handle = object.getBroadphaseHandle())
    broadphase_->getOverlappingPairCache()->removeOverlappingPairsContainingProxy(
        handle, dispatcher_.get());
}

void BulletSpace::Park(btCollisionObject& object) {
  btBroadphaseProxy* handle = object.getBroadphaseHandle();
  object.setUserIndex3(object.getActivationState());
  object.forceActivationState(DISABLE_SIMULATION);
  SetMark(object, kParkedMark, true);
  Stepper(*world_).parkedAt[object.getWorldArrayIndex()] = 1;
  // Its own point of the grid, so that parked objects do not overlap one another either.
  constexpr unsigned kGridPoints = 256 * 256;
  bool firstOnItsPoint = parkingSlot_ < kGridPoints;
  unsigned slot = ParkingPoint(parkingSlot_ % kGridPoints);
  // Counted on to the grid's second round, then round and round within it (so that the count
  // never comes back to its first round).
  parkingSlot_ = parkingSlot_ + 1 < 2 * kGridPoints ? parkingSlot_ + 1 : kGridPoints;
  btVector3 at(1e5f + 4.0f * static_cast<float>(slot % 256), -1e5f,
               1e5f + 4.0f * static_cast<float>(slot / 256));
  // Moving a proxy makes Bullet look for its new overlaps down both trees at once. A parked
  // object's would be refused by the pair filter anyway, and until the grid's points are used
  // a second time nothing else stands on its point, so there is nothing to find: the tree is
  // updated as always, and only the search (most of a park's cost in a crowded level) is left
  // out. Once points come round again, another parked object may share one, and Bullet counts
  // such meetings towards the pairs it checks next step: the search stays.
  auto& tree = static_cast<btDbvtBroadphase&>(*broadphase_);
  tree.m_deferedcollide = firstOnItsPoint;
  broadphase_->setAabb(handle, at, at, dispatcher_.get());
  tree.m_deferedcollide = false;
}

void BulletSpace::Unpark(btCollisionObject& object) {
  SetMark(object, kParkedMark, false);
  Stepper(*world_).parkedAt[object.getWorldArrayIndex()] = 0;
  // Unless a state was forced on it meanwhile, it sleeps or wakes as it did.
  if (object.getActivationState() == DISABLE_SIMULATION)
    object.forceActivationState(object.getUserIndex3());
  world_->updateSingleAabb(&object);  // back from the grid: its pairs form again
}

void BulletSpace::ListForIntegration(btRigidBody& body, bool listed) {
  if (HasMark(body, kListedMark) == listed) return;
  SetMark(body, kListedMark, listed);
  btAlignedObjectArray<btRigidBody*>& list = world_->getNonStaticRigidBodies();
  std::vector<int>& integratedAt = Stepper(*world_).integratedAt;
  int& at = integratedAt[body.getWorldArrayIndex()];
  if (listed) {
    at = list.size();
    list.push_back(&body);
    return;
  }
  // As Bullet takes a body off (its last one fills the hole), without its search of the list.
  int last = list.size() - 1;
  btRigidBody* moved = list[last];
  list[at] = moved;
  integratedAt[moved->getWorldArrayIndex()] = at;
  list.pop_back();
  at = -1;
}

void BulletSpace::Add(btTypedConstraint& joint) { world_->addConstraint(&joint, true); }

void BulletSpace::Remove(btTypedConstraint& joint) { world_->removeConstraint(&joint); }

bool BulletSpace::Contains(const btCollisionObject& object) {
  return object.getBroadphaseHandle() != nullptr && !HasMark(object, kParkedMark);
}

void BulletSpace::KeepParked(btCollisionObject& object) {
  if (!Parked(object)) return;
  // Static or kinematic no more, maybe: the islands' search looks at it again.
  Stepper(*world_).parkedAt[object.getWorldArrayIndex()] = kParked;
  if (object.getActivationState() == DISABLE_SIMULATION) return;
  object.setUserIndex3(object.getActivationState());
  object.forceActivationState(DISABLE_SIMULATION);
}

bool BulletSpace::Parked(const btCollisionObject& object) {
  return object.getBroadphaseHandle() != nullptr && HasMark(object, kParkedMark);
}

void BulletSpace::Moved(btCollisionObject& object) {
  justAdded_ = nullptr;  // it may have moved into what the last object added woke
  if (!Contains(object)) return;
  // What rested on a static collider where it was, or lies where it now is, must take notice.
  // (Bullet marks kinematic bodies static too; those wake what they touch by themselves.)
  bool wake = object.isStaticObject() && !object.isKinematicObject();
  if (wake) WakeAround(object);
  world_->updateSingleAabb(&object);
  if (wake) WakeAround(object);
}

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
  broadphase_->aabbTest(p->m_aabbMin, p->m_aabbMax, wake);
}

// Bullet's broadphase moves an object that stood still for a step from its tree of moving
// objects to its tree of resting ones, and back when it moves again; each move frees one tree
// node and allocates another, so a scene where things rest and wake (a pooled bullet parked and
// fired again, a crate struck) would allocate every few frames. It picks the objects to move by
// the stage they were last updated in; holding the stage fixed outside its own advance keeps
// that list empty, and everything in the one tree.
void BulletSpace::KeepEveryObjectInTheMovingTree() {
  static_cast<btDbvtBroadphase&>(*broadphase_).m_stageCurrent = 0;
}

void BulletSpace::Step(float dt) {
  justAdded_ = nullptr;  // the step puts bodies to sleep
  KeepEveryObjectInTheMovingTree();
  world_->stepSimulation(dt, 0, dt);
  KeepEveryObjectInTheMovingTree();
  boundsStale_ = true;
}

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
  int count = dispatcher_->getNumManifolds();
  for (int i = 0; i < count; ++i) {
    const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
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
        last = &out.back();
      }
      last->point = ToVec3((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
      last->normal = ToVec3(pt.m_normalWorldOnB);
      last->separation = d;
    }
  }
}

void BulletSpace::AlongRay(const Vec3& from, const Vec3& to,
                           std::vector<const btCollisionObject*>& out) {
  out.clear();
  if (boundsStale_) {
    world_->updateAabbs();
    boundsStale_ = false;
    justAdded_ = nullptr;  // bodies' bounds moved
  }
  RayGather gather(out);
  btVector3 dir = ToBt(to - from);
  float length = dir.length();
  if (length <= 0) return;
  dir /= length;
  for (int i = 0; i < 3; ++i) {
    gather.m_rayDirectionInverse[i] = dir[i] == 0 ? BT_LARGE_FLOAT : 1 / dir[i];
    gather.m_signs[i] = gather.m_rayDirectionInverse[i] < 0;
  }
  gather.m_lambda_max = length;
  broadphase_->rayTest(ToBt(from), ToBt(to), gather);
}

float BulletSpace::Reach(const Vec3& origin, const Vec3& direction, float maxDistance) const {
  btVector3 lo, hi;
  broadphase_->getBroadphaseAabb(lo, hi);
  btVector3 pad(1, 1, 1);
  return std::min(maxDistance, SlabExit(lo - pad, hi + pad, origin, direction));
}

void BulletSpace::Sweep(ColliderProxy& trigger, const btTransform& from, const btTransform& to,
                        std::vector<TouchingPair>& out) const {
  SweepGather gather(trigger, out);
  world_->convexSweepTest(static_cast<const btConvexShape*>(trigger.shape.get()), from, to, gather);
}

void BulletSpace::Cast(const btCollisionShape& shape, const btTransform& from,
                       const btTransform& to, const std::function<bool(ColliderProxy&)>& accept,
                       std::vector<Met>& out) {
  out.clear();
  if (!shape.isConvex()) return;
  if (boundsStale_) {
    world_->updateAabbs();
    boundsStale_ = false;
    justAdded_ = nullptr;  // bodies' bounds moved
  }
  CastGather gather(accept, out);
  world_->convexSweepTest(static_cast<const btConvexShape*>(&shape), from, to, gather);
  std::sort(out.begin(), out.end(), [](const Met& a, const Met& b) { return a.fraction < b.fraction; });
}

}  // namespace engine
