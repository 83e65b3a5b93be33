#include "engine/physics/bullet_tuned_world.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <cstring>

#include "engine/physics/physics_allocation.h"

namespace engine {
namespace {

struct DropForgottenPairs : btOverlapCallback {
  bool processOverlap(btBroadphasePair& pair) override {
    auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    return TunedWorld::Forgotten(*o0) || TunedWorld::Forgotten(*o1);
  }
};

// Narrowphase, every step: a pair with a parked object loses its contact points at once.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                  const btDispatcherInfo& info) {
  auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  if (TunedWorld::EitherParked(*o0, *o1)) {
    TunedWorld::DropContacts(pair, dispatcher);
    return;
  }
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

}  // namespace

// Broadphase: no pair with a parked object; Bullet's own test for the others.
class TunedWorld::PairFilter : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
    if (EitherParked(*o0, *o1)) return false;
    return (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) != 0 &&
           (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) != 0;
  }
};

// Bullet's pair cache walks all its pairs for each object taken out, and for each object whose
// pairs are renewed. Each object counts the pairs it is in (on its marks), so that the walk for
// an object in none, which would find nothing, is not made (a pooled bullet fired again, long
// parked, has lost its pairs to the broadphase's clean-up); and a flush walks the pairs once for
// all the objects it takes out, and has the walks for each one skipped.
// Relies on: removeCollisionObject reaching the pair cache only through these two walks, the
// flush having dropped every pair of the objects it takes out before it skips them; and Bullet
// making and ending pairs only through the cache's (virtual) addOverlappingPair and
// removeOverlappingPair, the one adding a pair exactly when the number of pairs grows, the other
// removing one exactly when it shrinks.
class TunedWorld::PairCache : public btHashedOverlappingPairCache {
 public:
  bool walksSkipped = false;
  bool counting = true;  // off as the world goes (its objects may be gone before it)
  void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override {
    if (!walksSkipped && InPairs(proxy))
      btHashedOverlappingPairCache::cleanProxyFromPairs(proxy, dispatcher);
  }
  void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy,
                                             btDispatcher* dispatcher) override {
    if (!walksSkipped && InPairs(proxy))
      btHashedOverlappingPairCache::removeOverlappingPairsContainingProxy(proxy, dispatcher);
  }
  btBroadphasePair* addOverlappingPair(btBroadphaseProxy* p0, btBroadphaseProxy* p1) override {
    int before = getNumOverlappingPairs();
    btBroadphasePair* pair = btHashedOverlappingPairCache::addOverlappingPair(p0, p1);
    if (getNumOverlappingPairs() != before) Count(p0, p1, 1);
    return pair;
  }
  void* removeOverlappingPair(btBroadphaseProxy* p0, btBroadphaseProxy* p1,
                              btDispatcher* dispatcher) override {
    int before = getNumOverlappingPairs();
    void* data = btHashedOverlappingPairCache::removeOverlappingPair(p0, p1, dispatcher);
    if (getNumOverlappingPairs() != before) Count(p0, p1, -1);
    return data;
  }

 private:
  bool InPairs(btBroadphaseProxy* proxy) const {
    return !counting || PairsOf(*static_cast<btCollisionObject*>(proxy->m_clientObject)) > 0;
  }
  void Count(btBroadphaseProxy* p0, btBroadphaseProxy* p1, int change) {
    if (!counting) return;
    for (btBroadphaseProxy* p : {p0, p1}) {
      auto* o = static_cast<btCollisionObject*>(p->m_clientObject);
      o->setUserIndex2(std::max(o->getUserIndex2(), 0) + change * kPairUnit);
    }
  }
};

// Bullet's world, but the walks of a step over every object skip the parked ones without
// looking at them (a living figure's bones are most of the objects of a crowded level), by a
// mark per place in Bullet's list kept beside it. Parked objects are not simulated: Bullet would
// pass them over anyway. (The physics world owes a parked kinematic body its velocity itself.)
class TunedWorld::StepWorld : public btDiscreteDynamicsWorld {
 public:
  StepWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
            btCollisionConfiguration* config)
      : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config) {
    // Relies on: the protected m_islandManager and m_ownsIslandManager, which Bullet's
    // constructor fills with its own manager, made with btAlignedAlloc.
    m_islandManager->~btSimulationIslandManager();
    btAlignedFree(m_islandManager);
    m_islandManager = &islands_;
    m_ownsIslandManager = false;
  }

  // Index for index with m_collisionObjects: a ParkState (any but kInPlay is parked).
  // Relies on: Bullet adding an object at the end of that array and taking one out by moving the
  // last object into its place (its world array index says where each stands).
  std::vector<uint8_t> parkedAt;
  // Index for index with m_collisionObjects too: a body's place in the list of bodies Bullet
  // integrates, or -1 when it is not on it.
  std::vector<int> integratedAt;

  // How much faster than Bullet's own clock (gDeactivationTime: two seconds) a body nearly at
  // rest runs towards sleep.
  btScalar restRate = 1;

  // Room in the world's own lists of joints for `count` of them, and in the islands' search for
  // `count` bodies.
  // Relies on: the protected m_constraints and m_sortedConstraints, and the union-find keeping
  // the room it once had.
  void MakeRoomFor(int count) {
    m_constraints.reserve(count);
    m_sortedConstraints.reserve(count);
    int held = islands_.getUnionFind().getNumElements();
    islands_.getUnionFind().allocate(count);
    islands_.getUnionFind().allocate(held);
  }

  // Static and kinematic objects' bounds are refreshed by whoever moves them, not at each step.
  bool boundsMovedByHand = false;

  // Relies on: Bullet's own updateAabbs doing just this for each object (parked ones, whose
  // bounds stand on the grid, need none), and on Bullet itself moving only the bodies it
  // integrates (dynamic ones).
  void updateAabbs() override {
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
      if (parkedAt[i]) continue;
      btCollisionObject* o = m_collisionObjects[i];
      if (boundsMovedByHand && o->isStaticOrKinematicObject()) continue;
      if (m_forceUpdateAllAabbs || o->isActive()) updateSingleAabb(o);
    }
  }

 protected:
  // Bullet's own prediction of each dynamic body's pose at the end of the step (into its
  // interpolation pose), but made once only for a body asleep at rest: a sleeping body does not
  // move, and at zero velocity the prediction is worked out from its pose alone, giving the same
  // pose at every later step, bit for bit. A crowded level's crates sleep most of the time.
  // Relies on: Bullet's own predictUnconstraintMotion doing just this for each body of its
  // integration list (damping first, which leaves a zero velocity as it is; no additional
  // damping, which the module never turns on); Bullet moving no sleeping body and giving a body
  // no velocity without waking it (the module wakes every body it gives one); and the module
  // setting a body's pose otherwise only while it is off that list or as it wakes it, so that
  // the mark, cleared as a body goes on or off the list and whenever it is predicted awake,
  // never outlives the pose it was made for.
  void predictUnconstraintMotion(btScalar timeStep) override {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      btRigidBody* body = m_nonStaticRigidBodies[i];
      if (body->isStaticOrKinematicObject()) continue;
      bool asleep = body->getActivationState() == ISLAND_SLEEPING;
      if (asleep && HasMark(*body, kRestPredictedMark)) continue;
      body->applyDamping(timeStep);
      body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
      SetMark(*body, kRestPredictedMark,
              asleep && body->getLinearVelocity().isZero() && body->getAngularVelocity().isZero());
    }
  }

  // Relies on: Bullet's own updateActivationState doing just this for each body it integrates,
  // with the time a body has been nearly at rest counted `restRate` times as fast (one rate for
  // every body: the count is the body's own, the time it is compared with Bullet's).
  void updateActivationState(btScalar timeStep) override {
    btScalar restStep = timeStep * restRate;
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      btRigidBody* body = m_nonStaticRigidBodies[i];
      body->updateDeactivation(restStep);
      if (!body->wantsSleeping()) {
        if (body->getActivationState() != DISABLE_DEACTIVATION)
          body->setActivationState(ACTIVE_TAG);
        continue;
      }
      if (body->isStaticOrKinematicObject()) {
        body->setActivationState(ISLAND_SLEEPING);
        continue;
      }
      if (body->getActivationState() == ACTIVE_TAG) body->setActivationState(WANTS_DEACTIVATION);
      if (body->getActivationState() == ISLAND_SLEEPING) {
        body->setAngularVelocity(btVector3(0, 0, 0));
        body->setLinearVelocity(btVector3(0, 0, 0));
      }
    }
  }

  // Bullet works out every kinematic body's velocity at each step from its pose at the step
  // before and its pose now; most stand still from step to step (a crowd's figures while they
  // aim), and for a body that stood still at the step before too, at the same pose and with the
  // same step, the sum gives what it gave then, bit for bit: it is not made again.
  // Relies on: Bullet's own saveKinematicState doing just this for each object; the body's sum
  // (btRigidBody::saveKinematicState) reading only its two poses and the step, and writing only
  // its velocities, the same to its interpolation velocities, and its interpolation pose (from
  // its pose); and whoever else writes a velocity of a kinematic body (the solver, which writes
  // back every velocity of its bodies) writing the body's own velocity alone, which the equal
  // interpolation velocity then tells. The mark is cleared as a body goes on or off the list
  // Bullet integrates (the module sets both poses of a body only then).
  void saveKinematicState(btScalar timeStep) override {
    bool sameStep = timeStep == lastKinematicStep_;
    lastKinematicStep_ = timeStep;
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
      if (parkedAt[i]) continue;
      btRigidBody* body = btRigidBody::upcast(m_collisionObjects[i]);
      if (!body || body->getActivationState() == ISLAND_SLEEPING || !body->isKinematicObject())
        continue;
      bool still = SameBits(body->getWorldTransform(), body->getInterpolationWorldTransform());
      if (still && sameStep && HasMark(*body, kStillMark) &&
          SameBits(body->getLinearVelocity(), body->getInterpolationLinearVelocity()) &&
          SameBits(body->getAngularVelocity(), body->getInterpolationAngularVelocity()))
        continue;
      body->saveKinematicState(timeStep);
      SetMark(*body, kStillMark, still && timeStep != 0);
    }
  }

 private:
  template <class T>
  static bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
  }

  ParkedIslandManager islands_{parkedAt};
  btScalar lastKinematicStep_ = 0;
};

// Bullet's solver, its working arrays sized ahead for a number of bodies. Bullet grows them (to
// twice what they held) whenever a step needs more than they held before, which in a level
// happens at the first falls and crowds of contacts long after the level has loaded.
// Relies on: the solver's protected arrays (bodies, contact, friction and joint rows, and their
// orders) growing only when a step needs more than they hold, and never shrinking.
class TunedWorld::Solver : public btSequentialImpulseConstraintSolver {
 public:
  // Room, per body, for four contact points (a box resting on a face) with one friction row each
  // and three rows of joints (a ragdoll's cone-twist joints take three to six rows, about one
  // joint per bone).
  static constexpr int kContactsPerBody = 4;
  static constexpr int kJointRowsPerBody = 3;

  // False if it had room for them already.
  bool SizeFor(int bodies) {
    if (bodies <= sizedFor_) return false;
    // With room to spare, so that bodies made in play (rarely) do not resize it each time.
    sizedFor_ = bodies + bodies / 4;
    int contacts = kContactsPerBody * sizedFor_;
    int jointRows = kJointRowsPerBody * sizedFor_;
    m_tmpSolverBodyPool.reserve(sizedFor_ + 1);
    m_tmpSolverContactConstraintPool.reserve(contacts);
    m_tmpSolverContactFrictionConstraintPool.reserve(contacts);
    m_tmpSolverNonContactConstraintPool.reserve(jointRows);
    m_tmpConstraintSizesPool.reserve(sizedFor_);
    m_orderTmpConstraintPool.reserve(contacts);
    m_orderFrictionConstraintPool.reserve(contacts);
    m_orderNonContactConstraintPool.reserve(jointRows);
    return true;
  }
  int sizedFor() const { return sizedFor_; }
  SolverRoom Room() const {
    return {m_tmpSolverBodyPool.capacity(), m_tmpSolverContactConstraintPool.capacity(),
            m_tmpSolverContactFrictionConstraintPool.capacity(),
            m_tmpSolverNonContactConstraintPool.capacity()};
  }

 private:
  int sizedFor_ = 0;
};

TunedWorld::TunedWorld() {
  btDefaultCollisionConstructionInfo pools;
  pools.m_defaultMaxPersistentManifoldPoolSize = kFirstContactPool;
  pools.m_defaultMaxCollisionAlgorithmPoolSize = kFirstContactPool;
  config_ = std::make_unique<btDefaultCollisionConfiguration>(pools);
  dispatcher_ = std::make_unique<PooledDispatcher>(config_.get());
  dispatcher_->setNearCallback(&NearCallback);
  pairs_ = std::make_unique<PairCache>();
  filter_ = std::make_unique<PairFilter>();
  pairs_->setOverlapFilterCallback(filter_.get());
  broadphase_ = std::make_unique<Broadphase>(pairs_.get());
  solver_ = std::make_unique<Solver>();
  world_ = std::make_unique<StepWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                       config_.get());
  dynamics_ = world_.get();
  pairsFound_.reserve(kFewPairs);
}

TunedWorld::~TunedWorld() {
  FlushForgotten();
  // Whatever is left goes with the world; its pairs go first, in one walk.
  pairs_->walksSkipped = false;
  pairs_->counting = false;
  btBroadphasePairArray& pairs = pairs_->getOverlappingPairArray();
  while (pairs.size() > 0) {
    btBroadphasePair& last = pairs[pairs.size() - 1];
    pairs_->removeOverlappingPair(last.m_pProxy0, last.m_pProxy1, dispatcher_.get());
  }
  pairs_->walksSkipped = true;
  world_.reset();
}

void TunedWorld::FilterCompoundParts(PartFilter filter) {
  // Relies on: Bullet reading these two process-wide hooks for every pair of compound parts; the
  // filter looks only at the shapes' own user pointers, so one setting serves every world.
  gCompoundChildShapePairCallback = filter;
  gCompoundCompoundChildShapePairCallback = filter;
}

namespace {

// The search Bullet makes for a new object's pairs, and the caller's look around it, in one walk.
struct PairsAndAround : btBroadphaseAabbCallback {
  btBroadphaseProxy* self = nullptr;
  btOverlappingPairCache* pairs = nullptr;
  btBroadphaseAabbCallback* around = nullptr;
  bool process(const btBroadphaseProxy* met) override {
    auto* other = const_cast<btBroadphaseProxy*>(met);
    if (other != self) pairs->addOverlappingPair(other, self);  // the pair filter decides
    if (around) around->process(met);
    return true;
  }
};

}  // namespace

// Bullet's createProxy looks for the new object's pairs down both trees, and a caller that wakes
// what lies around it looks there once more: the proxy is made without the search, and one walk
// does both.
// Relies on: createProxy's search (skipped while m_deferedcollide is set) being the walk of
// aabbTest over the new proxy's bounds, set 0 then set 1, adding (met, new) to the pair cache
// for every proxy met but the new one, and nothing else.
template <class AddToBullet>
void TunedWorld::FirstAdd(btCollisionObject& object, btBroadphaseAabbCallback* around,
                          AddToBullet add) {
  FlushForgotten();  // before anything is added, so that Bullet's lists keep their order
  broadphase_->m_deferedcollide = true;
  add();
  broadphase_->m_deferedcollide = false;
  PairsAndAround walk;
  walk.self = object.getBroadphaseHandle();
  walk.pairs = pairs_.get();
  walk.around = around;
  broadphase_->aabbTest(walk.self->m_aabbMin, walk.self->m_aabbMax, walk);
}

void TunedWorld::Around(const btCollisionObject& object, btBroadphaseAabbCallback* around) {
  if (!around) return;
  const btBroadphaseProxy* p = object.getBroadphaseHandle();
  broadphase_->aabbTest(p->m_aabbMin, p->m_aabbMax, *around);
}

void TunedWorld::Add(btRigidBody& body, btBroadphaseAabbCallback* around) {
  if (Parked(body)) {
    Unpark(body);
    ListForIntegration(body, !body.isStaticObject());
    Around(body, around);
    return;
  }
  FirstAdd(body, around, [&] { world_->addRigidBody(&body); });
  ++bodies_;
  world_->parkedAt.push_back(kInPlay);
  bool listed = !body.isStaticObject();  // Bullet lists it itself, at the end
  world_->integratedAt.push_back(listed ? world_->getNonStaticRigidBodies().size() - 1 : -1);
  SetMark(body, kListedMark, listed);
}

btBroadphaseProxy* TunedWorld::Broadphase::createProxy(const btVector3& aabbMin,
                                                       const btVector3& aabbMax, int shapeType,
                                                       void* userPtr, int collisionFilterGroup,
                                                       int collisionFilterMask,
                                                       btDispatcher* dispatcher) {
  if (!makeAt)
    return btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup,
                                         collisionFilterMask, dispatcher);
  askedMin = aabbMin;
  askedMax = aabbMax;
  return btDbvtBroadphase::createProxy(*makeAt, *makeAt, shapeType, userPtr, collisionFilterGroup,
                                       collisionFilterMask, dispatcher);
}

// Add then Remove would put the body's leaf into the tree where it stands, search there for its
// pairs (and wake what lies around it), then take the leaf out and put it in again from the
// tree's root, on its parking point. Taking a leaf out that was just put in leaves the tree as
// it was (the leaf's sibling goes back into its place, and every volume above is the merge of its
// children again), and a search meets the other leaves in the same order whether the new one
// stands among them or not: so the leaf is made on its parking point at once, and the search of
// where it stands is made without it.
// Relies on: btDbvt's insert and remove keeping each inner node's volume the merge of its
// children, its remove undoing an insert of the same leaf, setAabb of a leaf that moves away
// doing no more than remove it, insert it from the root, count the update and mark the pairs for
// their clean-up (m_updates_call, m_updates_done, m_needcleanup, all public), and
// addCollisionObject making the object's proxy with the bounds of its shape where it stands.
void TunedWorld::AddParked(btRigidBody& body, btBroadphaseAabbCallback* around) {
  bool firstOnItsPoint = false;
  btVector3 at = NextParkingPoint(firstOnItsPoint);
  btVector3 lo, hi;
  if (!body.getBroadphaseHandle())
    body.getCollisionShape()->getAabb(body.getWorldTransform(), lo, hi);
  // Once the grid's points come round again, a park searches its point as Bullet's setAabb
  // would; and a leaf that already overlaps its point would not move at all.
  if (body.getBroadphaseHandle() || !firstOnItsPoint ||
      Intersect(btDbvtVolume::FromMM(lo, hi), btDbvtVolume::FromMM(at, at))) {
    Add(body, around);
    Remove(body);
    return;
  }
  FlushForgotten();  // before anything is added, so that Bullet's lists keep their order
  broadphase_->m_deferedcollide = true;
  broadphase_->makeAt = &at;
  world_->addRigidBody(&body);
  ++bodies_;
  broadphase_->makeAt = nullptr;
  broadphase_->m_deferedcollide = false;
  PairsAndAround walk;
  walk.self = body.getBroadphaseHandle();
  walk.pairs = pairs_.get();
  walk.around = around;
  broadphase_->aabbTest(broadphase_->askedMin, broadphase_->askedMax, walk);
  world_->parkedAt.push_back(kInPlay);
  // Listed at the end of the integration list by Bullet, as by Add, and off it at once.
  bool listed = !body.isStaticObject();
  world_->integratedAt.push_back(listed ? world_->getNonStaticRigidBodies().size() - 1 : -1);
  SetMark(body, kListedMark, listed);
  ListForIntegration(body, false);
  MarkParked(body);
  TakeParkingPoint();
  ++broadphase_->m_updates_call;
  ++broadphase_->m_updates_done;
  broadphase_->m_needcleanup = true;
}

void TunedWorld::Add(btCollisionObject& object, btBroadphaseAabbCallback* around) {
  if (Parked(object)) {
    Unpark(object);
    Around(object, around);
    return;
  }
  FirstAdd(object, around, [&] { world_->addCollisionObject(&object); });
  world_->parkedAt.push_back(kInPlay);
  world_->integratedAt.push_back(-1);
}

void TunedWorld::Remove(btRigidBody& body) {
  if (!InPlay(body)) return;
  ListForIntegration(body, false);
  Park(body);
}

void TunedWorld::Remove(btCollisionObject& object) {
  if (InPlay(object)) Park(object);
}

void TunedWorld::Forget(btCollisionObject& object) {
  if (!object.getBroadphaseHandle() || Forgotten(object)) return;
  if (InPlay(object)) Park(object);  // meets nothing until it goes
  if (btRigidBody* body = btRigidBody::upcast(&object)) ListForIntegration(*body, false);
  SetMark(object, kForgottenMark, true);
  forgotten_.push_back(&object);
}

void TunedWorld::SetMark(btCollisionObject& o, int mark, bool on) {
  int marks = std::max(o.getUserIndex2(), 0);
  o.setUserIndex2(on ? marks | mark : marks & ~mark);
}

void TunedWorld::DropContacts(btBroadphasePair& pair, btCollisionDispatcher& dispatcher) {
  if (!pair.m_algorithm) return;
  pair.m_algorithm->~btCollisionAlgorithm();
  dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
  pair.m_algorithm = nullptr;
}

bool TunedWorld::FlushForgotten() {
  if (forgotten_.empty()) return false;
  DropForgottenPairs drop;
  pairs_->processAllOverlappingPairs(&drop, dispatcher_.get());
  pairs_->walksSkipped = true;
  // In the order they were forgotten, as one by one: Bullet fills each hole with its last object.
  std::vector<uint8_t>& parkedAt = world_->parkedAt;
  std::vector<int>& integratedAt = world_->integratedAt;
  for (btCollisionObject* o : forgotten_) {
    int at = o->getWorldArrayIndex();
    // Relies on: the dynamics world's override doing no more than this for a body already off
    // the integration list (it would search that list for it).
    world_->btCollisionWorld::removeCollisionObject(o);
    if (btRigidBody::upcast(o)) --bodies_;
    o->setUserIndex2(-1);
    --parkedCount_;                  // parked when forgotten
    parkedAt[at] = parkedAt.back();  // the last object took its place
    parkedAt.pop_back();
    integratedAt[at] = integratedAt.back();
    integratedAt.pop_back();
  }
  pairs_->walksSkipped = false;
  forgotten_.clear();
  return true;
}

unsigned TunedWorld::ParkingPoint(unsigned n) {
  unsigned r = 0;
  for (int bit = 0; bit < 16; ++bit) r |= ((n >> bit) & 1u) << (15 - bit);
  return r;
}

namespace {

// The places of the pairs of `self` with the objects met.
struct PairPlaces : btBroadphaseAabbCallback {
  btBroadphaseProxy* self = nullptr;
  btHashedOverlappingPairCache* pairs = nullptr;
  std::vector<int>* places = nullptr;
  int room = 0;
  bool more = false;  // more than counted
  bool process(const btBroadphaseProxy* met) override {
    if (met == self) return true;
    btBroadphasePair* pair = pairs->findPair(self, const_cast<btBroadphaseProxy*>(met));
    if (!pair) return true;
    int place = static_cast<int>(pair - &pairs->getOverlappingPairArray()[0]);
    if (std::find(places->begin(), places->end(), place) != places->end()) return true;
    if (static_cast<int>(places->size()) == room) {
      more = true;
      return false;
    }
    places->push_back(place);
    return true;
  }
};

}  // namespace

// A pair is made where two objects' leaves overlap (or, for a body parked as it comes in, where
// its bounds overlap another's leaf): most of an object's pairs are found so. Whether all are is
// told by the object's count of its pairs alone; where one is missing, the walk does the rest.
// Relies on: each object having one leaf in the broadphase's trees (btDbvtProxy::leaf), and
// findPair finding a pair of two proxies given in either order.
bool TunedWorld::FindPairsOf(btBroadphaseProxy& proxy, int count) {
  if (count > kFewPairs) return false;
  pairsFound_.clear();
  PairPlaces places;
  places.self = &proxy;
  places.pairs = pairs_.get();
  places.places = &pairsFound_;
  places.room = count;
  const btDbvtVolume& leaf = static_cast<btDbvtProxy&>(proxy).leaf->volume;
  broadphase_->aabbTest(leaf.Mins(), leaf.Maxs(), places);
  if (places.more || static_cast<int>(pairsFound_.size()) == count) return !places.more;
  // A parked object's pairs are all from before it was parked, with what lies around its body
  // (its leaf stands on the grid): they are looked for there too.
  auto* object = static_cast<btCollisionObject*>(proxy.m_clientObject);
  btVector3 lo, hi;
  object->getCollisionShape()->getAabb(object->getWorldTransform(), lo, hi);
  btVector3 around(kPairSearchMargin, kPairSearchMargin, kPairSearchMargin);
  broadphase_->aabbTest(lo - around, hi + around, places);
  return !places.more && static_cast<int>(pairsFound_.size()) == count;
}

// Bullet's own walk over every pair (removeOverlappingPairsContainingProxy) removes the object's
// pairs from the lowest place up; each removal moves the last pair into the hole, and the walk
// looks at that place again. Removing the same pairs in the same order, found through the
// object's own leaf, leaves the pair array and its hash table as the walk would.
// Relies on: that walk (processAllOverlappingPairs) and removeOverlappingPair working so.
void TunedWorld::RenewPairs(btCollisionObject& object) {
  btBroadphaseProxy* handle = object.getBroadphaseHandle();
  if (!handle) return;
  int count = PairsOf(object);
  if (count == 0) return;
  if (!FindPairsOf(*handle, count)) {
    pairs_->removeOverlappingPairsContainingProxy(handle, dispatcher_.get());
    return;
  }
  std::vector<int>& places = pairsFound_;
  std::sort(places.begin(), places.end());
  btBroadphasePairArray& array = pairs_->getOverlappingPairArray();
  while (!places.empty()) {
    int at = places.front();
    int last = array.size() - 1;
    btBroadphasePair& pair = array[at];
    pairs_->removeOverlappingPair(pair.m_pProxy0, pair.m_pProxy1, dispatcher_.get());
    places.erase(places.begin());
    // The last pair, now in the hole, is the next one looked at if it is one of the object's.
    auto moved = std::find(places.begin(), places.end(), last);
    if (moved != places.end()) {
      places.erase(moved);
      places.insert(places.begin(), at);
    }
  }
}

void TunedWorld::MarkParked(btCollisionObject& object) {
  object.setUserIndex3(object.getActivationState());
  object.forceActivationState(DISABLE_SIMULATION);
  SetMark(object, kParkedMark, true);
  world_->parkedAt[object.getWorldArrayIndex()] = kParked;
  ++parkedCount_;
}

// Each parked object has its own point of the grid, so that parked objects do not overlap one
// another either. A crowded level parks more objects than the grid has points: each round of
// the grid after the first lies 4 units below the one before, up to kGridRounds of them.
constexpr unsigned kGridPoints = 256 * 256;
constexpr unsigned kGridRounds = 64;

btVector3 TunedWorld::NextParkingPoint(bool& firstOnItsPoint) const {
  firstOnItsPoint = parkingSlot_ < kGridRounds * kGridPoints;
  unsigned slot = ParkingPoint(parkingSlot_ % kGridPoints);
  unsigned round = std::min(parkingSlot_ / kGridPoints, kGridRounds - 1);
  return btVector3(1e5f + 4.0f * static_cast<float>(slot % 256),
                   -1e5f - 4.0f * static_cast<float>(round),
                   1e5f + 4.0f * static_cast<float>(slot / 256));
}

// Counted on to the last round of the grid's points, then round and round within it (so that the
// count never comes back to a round where each point is taken once).
void TunedWorld::TakeParkingPoint() {
  parkingSlot_ = parkingSlot_ + 1 < (kGridRounds + 1) * kGridPoints ? parkingSlot_ + 1
                                                                    : kGridRounds * kGridPoints;
}

void TunedWorld::Park(btCollisionObject& object) {
  btBroadphaseProxy* handle = object.getBroadphaseHandle();
  MarkParked(object);
  bool firstOnItsPoint = false;
  btVector3 at = NextParkingPoint(firstOnItsPoint);
  TakeParkingPoint();
  // Moving a proxy makes Bullet look for its new overlaps down both trees at once. A parked
  // object's would be refused by the pair filter anyway, and until the grid's points are used
  // a second time nothing else stands on its point, so there is nothing to find: the tree is
  // updated as always, and only the search (most of a park's cost in a crowded level) is left
  // out. Once points come round again, another parked object may share one, and Bullet counts
  // such meetings towards the pairs it checks next step: the search stays.
  // Relies on: the broadphase's public m_deferedcollide skipping just that search in setAabb.
  broadphase_->m_deferedcollide = firstOnItsPoint;
  broadphase_->setAabb(handle, at, at, dispatcher_.get());
  broadphase_->m_deferedcollide = false;
}

void TunedWorld::Unpark(btCollisionObject& object) {
  SetMark(object, kParkedMark, false);
  --parkedCount_;
  world_->parkedAt[object.getWorldArrayIndex()] = kInPlay;
  // Unless a state was forced on it meanwhile, it sleeps or wakes as it did.
  if (object.getActivationState() == DISABLE_SIMULATION)
    object.forceActivationState(object.getUserIndex3());
  world_->updateSingleAabb(&object);  // back from the grid: its pairs form again
}

void TunedWorld::ListForIntegration(btRigidBody& body, bool listed) {
  // Its poses may be set anew.
  SetMark(body, kRestPredictedMark, false);
  SetMark(body, kStillMark, false);
  if (HasMark(body, kListedMark) == listed) return;
  SetMark(body, kListedMark, listed);
  // Relies on: Bullet reading this list (its own, handed out by reference) only to integrate,
  // and on it being in the order Bullet's own add (at the end) and remove (the last one fills
  // the hole) would leave it in.
  btAlignedObjectArray<btRigidBody*>& list = world_->getNonStaticRigidBodies();
  std::vector<int>& integratedAt = world_->integratedAt;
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

void TunedWorld::KeepParked(btCollisionObject& object) {
  if (!Parked(object)) return;
  // Static or kinematic no more, maybe: the islands' search looks at it again.
  world_->parkedAt[object.getWorldArrayIndex()] = kParked;
  if (object.getActivationState() == DISABLE_SIMULATION) return;
  object.setUserIndex3(object.getActivationState());
  object.forceActivationState(DISABLE_SIMULATION);
}

// Bullet's broadphase moves an object that stood still for a step from its tree of moving
// objects to its tree of resting ones, and back when it moves again; each move frees one tree
// node and allocates another, so a scene where things rest and wake (a pooled bullet parked and
// fired again, a crate struck) would allocate every few frames. It picks the objects to move by
// the stage they were last updated in; holding the stage fixed outside its own advance keeps
// that list empty, and everything in the one tree.
// Relies on: the broadphase's public m_stageCurrent and what its collide does with it.
void TunedWorld::KeepEveryObjectInTheMovingTree() { broadphase_->m_stageCurrent = 0; }

void TunedWorld::Step(float dt) {
  if (solver_->SizeFor(bodies_)) world_->MakeRoomFor(solver_->sizedFor());
  KeepEveryObjectInTheMovingTree();
  world_->stepSimulation(dt, 0, dt);
  KeepEveryObjectInTheMovingTree();
}

void TunedWorld::UpdateAabbs() { world_->updateAabbs(); }

TunedWorld::SolverRoom TunedWorld::solverRoom() const { return solver_->Room(); }

void TunedWorld::MoveStillBoundsByHand() { world_->boundsMovedByHand = true; }

void TunedWorld::SetRestBeforeSleep(float seconds) {
  // Relies on: Bullet putting a body to sleep once the time it counts at rest exceeds
  // gDeactivationTime (a process-wide setting, left as it is).
  world_->restRate = seconds > 0 ? gDeactivationTime / seconds : 1;
}

// Islands ------------------------------------------------------------------------------------

// Relies on: Bullet's own two walks (btSimulationIslandManager) writing exactly these fields of
// each object, so that skipping the settled ones, which they would leave as they are, changes
// nothing; and on the union-find elements' m_sz holding the object's array index after the store.
void ParkedIslandManager::updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) {
  btCollisionObjectArray& objects = world->getCollisionObjectArray();
  int index = 0;
  for (int i = 0; i < objects.size(); ++i) {
    if (states_[i] == kSettled) continue;
    btCollisionObject* o = objects[i];
    if (!o->isStaticOrKinematicObject()) o->setIslandTag(index++);
    o->setCompanionId(-1);
    o->setHitFraction(btScalar(1));
  }
  initUnionFind(index);
  findUnions(dispatcher, world);
}

void ParkedIslandManager::storeIslandActivationState(btCollisionWorld* world) {
  btCollisionObjectArray& objects = world->getCollisionObjectArray();
  btUnionFind& unions = getUnionFind();
  int index = 0;
  for (int i = 0; i < objects.size(); ++i) {
    uint8_t& state = states_[i];
    if (state == kSettled) continue;
    btCollisionObject* o = objects[i];
    if (!o->isStaticOrKinematicObject()) {
      o->setIslandTag(unions.find(index));
      unions.getElement(index).m_sz = i;
      o->setCompanionId(-1);
      ++index;
    } else {
      o->setIslandTag(-1);
      o->setCompanionId(-2);
      if (state == kParked) state = kSettled;
    }
  }
}

// Contact pools -------------------------------------------------------------------------------

PooledDispatcher::PooledDispatcher(btCollisionConfiguration* configuration)
    : btCollisionDispatcher(configuration),
      manifolds_(configuration->getPersistentManifoldPool()),
      algorithms_(configuration->getCollisionAlgorithmPool()) {}

PooledDispatcher::~PooledDispatcher() = default;

btPoolAllocator* PooledDispatcher::Chain::WithRoom() {
  if (first_->getFreeCount() > 0) return first_;
  for (auto& pool : grown_)
    if (pool->getFreeCount() > 0) return pool.get();
  int size = grown_.empty() ? first_->getMaxCount() : grown_.back()->getMaxCount();
  grown_.push_back(std::make_unique<btPoolAllocator>(first_->getElementSize(), size * 2));
  return grown_.back().get();
}

btPoolAllocator* PooledDispatcher::Chain::Holding(void* block) {
  if (first_->validPtr(block)) return first_;
  for (auto& pool : grown_)
    if (pool->validPtr(block)) return pool.get();
  return nullptr;
}

int PooledDispatcher::Chain::Capacity() const {
  int total = first_->getMaxCount();
  for (const auto& pool : grown_) total += pool->getMaxCount();
  return total;
}

// Relies on: Bullet's dispatcher taking manifolds from the pool its protected
// m_persistentManifoldPoolAllocator points at, and falling to the heap only when that one is
// full; pointed at a pool with room for the call, it never does. It is left at the first pool.
btPersistentManifold* PooledDispatcher::getNewManifold(const btCollisionObject* a,
                                                       const btCollisionObject* b) {
  btPoolAllocator* first = m_persistentManifoldPoolAllocator;
  m_persistentManifoldPoolAllocator = manifolds_.WithRoom();
  btPersistentManifold* manifold = btCollisionDispatcher::getNewManifold(a, b);
  m_persistentManifoldPoolAllocator = first;
  return manifold;
}

void PooledDispatcher::releaseManifold(btPersistentManifold* manifold) {
  btPoolAllocator* first = m_persistentManifoldPoolAllocator;
  if (btPoolAllocator* home = manifolds_.Holding(manifold))
    m_persistentManifoldPoolAllocator = home;
  btCollisionDispatcher::releaseManifold(manifold);
  m_persistentManifoldPoolAllocator = first;
}

void* PooledDispatcher::allocateCollisionAlgorithm(int size) {
  btPoolAllocator* pool = algorithms_.WithRoom();
  // Every algorithm Bullet makes fits the pool's element (the configuration sizes it so).
  if (size <= pool->getElementSize()) return pool->allocate(size);
  return btCollisionDispatcher::allocateCollisionAlgorithm(size);
}

void PooledDispatcher::freeCollisionAlgorithm(void* block) {
  if (btPoolAllocator* home = algorithms_.Holding(block))
    home->freeMemory(block);
  else
    btCollisionDispatcher::freeCollisionAlgorithm(block);
}

// Allocations -----------------------------------------------------------------------------------

void RoutePhysicsAllocations(void* (*allocate)(std::size_t), void (*release)(void*)) {
  btAlignedAllocSetCustom(allocate, release);
}

}  // namespace engine
