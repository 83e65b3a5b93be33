#pragma once
// TunedWorld: Bullet's dynamics world as the physics module runs it, and the one place where the
// module relies on how Bullet works inside rather than on its public API. Each such reliance is
// marked "Relies on:" where it is made. The rest of the module (BulletSpace and the proxies)
// speaks Bullet's public API and the operations below.
//
//   TunedWorld           the world, its broadphase, pair cache, dispatcher and solver; objects
//                        out of play stay in Bullet's lists, parked on a grid far from the scene
//   ParkedIslandManager  the step's search for islands, skipping parked static and kinematic
//                        objects, with Bullet's own results
//   PooledDispatcher     contact pools that grow with the level instead of falling to the heap
//   StorePose/StoredPose a Bullet pose kept in plain bytes by a class that cannot include Bullet
//   RoutePhysicsAllocations (physics_allocation.h) is defined here too.
//
// Parking: an object taken out of play keeps its places in Bullet's lists (so that taking it
// again costs no allocation and no search), meets nothing and is not simulated. Two lists kept
// here, index for index with Bullet's object array, say which places are parked and where each
// body stands in Bullet's list of bodies it integrates.

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <LinearMath/btPoolAllocator.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

namespace engine {

// What the step knows of the object at each place of Bullet's list, beside it.
enum ParkState : uint8_t {
  kInPlay = 0,
  kParked = 1,   // meets nothing and is not simulated; the next step's search looks at it once
  kSettled = 2,  // parked, static or kinematic, and left by a search as Bullet's would leave it
};

// The step's search for islands (groups of bodies that touch or are jointed, solved together and
// put to sleep together) without looking at parked static and kinematic objects, which belong to
// no island. Bullet's own search walks every object of the world twice a step; in a crowded level
// most of them are the parked bones of living figures.
class ParkedIslandManager : public btSimulationIslandManager {
 public:
  // `states`: index for index with the world's objects, kept by whoever adds and removes them.
  explicit ParkedIslandManager(std::vector<uint8_t>& states) : states_(states) {}

  // Bullet's own results bit for bit: every other object gets the place in the search it would
  // have had (settled objects take none there, being static or kinematic), so islands are found,
  // numbered and solved in the same order. A settled object keeps what the search last gave it:
  // no island, no solver body, a full hit fraction; nothing changes those while it is parked.
  void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override;
  void storeIslandActivationState(btCollisionWorld* world) override;

 private:
  std::vector<uint8_t>& states_;
};

// Bullet's collision dispatcher with contact pools that grow with the level. Bullet keeps contact
// manifolds and pair algorithms in fixed pools made with the world, and once a pool is full every
// new pair goes to the heap (and back when the pair ends). Here the pools start small (a bare
// start touches little memory) and a full pool gets a sibling twice its size, kept for the rest
// of the world's life: a level that has once needed N pairs plays on without allocating.
class PooledDispatcher : public btCollisionDispatcher {
 public:
  // The configuration's own pools are the first of each chain; it outlives the dispatcher.
  explicit PooledDispatcher(btCollisionConfiguration* configuration);
  ~PooledDispatcher() override;

  btPersistentManifold* getNewManifold(const btCollisionObject* a,
                                       const btCollisionObject* b) override;
  void releaseManifold(btPersistentManifold* manifold) override;
  void* allocateCollisionAlgorithm(int size) override;
  void freeCollisionAlgorithm(void* block) override;

  // Room in all the pools of each kind (for tests and benchmarks).
  int manifoldCapacity() const { return manifolds_.Capacity(); }
  int algorithmCapacity() const { return algorithms_.Capacity(); }

 private:
  // Pools of one element size, the first borrowed, the later ones owned.
  class Chain {
   public:
    explicit Chain(btPoolAllocator* first) : first_(first) {}
    btPoolAllocator* WithRoom();            // grows the chain when every pool is full
    btPoolAllocator* Holding(void* block);  // nullptr: not from these pools
    int Capacity() const;

   private:
    btPoolAllocator* first_;
    std::vector<std::unique_ptr<btPoolAllocator>> grown_;
  };

  Chain manifolds_;
  Chain algorithms_;
};

class TunedWorld {
 public:
  // Contact pools for a small level; the dispatcher grows them to what the level needs (Bullet's
  // own 4096 of each would touch 4 MiB at every start).
  static constexpr int kFirstContactPool = 64;

  TunedWorld();
  ~TunedWorld();
  TunedWorld(const TunedWorld&) = delete;
  TunedWorld& operator=(const TunedWorld&) = delete;

  btDiscreteDynamicsWorld& world() { return *dynamics_; }
  const btDiscreteDynamicsWorld& world() const { return *dynamics_; }
  PooledDispatcher& dispatcher() { return *dispatcher_; }
  const PooledDispatcher& dispatcher() const { return *dispatcher_; }
  btBroadphaseInterface& broadphase() { return *broadphase_; }
  const btBroadphaseInterface& broadphase() const { return *broadphase_; }

  // Into play: the first time into Bullet's lists (at their ends, as Bullet adds), afterwards
  // back from its parked place. A dynamic body is listed for integration at the end of Bullet's
  // list, as Bullet lists a body it is given. `around`, when given, then meets every object whose
  // bounds overlap the object's own, itself included (Bullet's order of a search of its trees):
  // the first time, in the one search that also finds the object's pairs.
  void Add(btRigidBody& body, btBroadphaseAabbCallback* around = nullptr);
  void Add(btCollisionObject& object, btBroadphaseAabbCallback* around = nullptr);
  // A body's first add, parked at once: Bullet's lists, the broadphase's tree and pairs and the
  // bodies woken around it end as Add then Remove leave them, without its leaf going into the
  // tree where it stands only to be taken out again (the bones of a crowded level's living
  // figures, most of its objects, come in this way).
  void AddParked(btRigidBody& body, btBroadphaseAabbCallback* around = nullptr);
  // Objects parked now (on the grid, in the broadphase's tree).
  size_t ParkedCount() const { return parkedCount_; }
  // Out of play, keeping its places: a body off Bullet's integration list as Bullet takes one
  // off, then parked.
  void Remove(btRigidBody& body);
  void Remove(btCollisionObject& object);
  // Out of Bullet's lists at the next FlushForgotten (parked and off the integration list until
  // then). The object must stay alive until the flush.
  void Forget(btCollisionObject& object);
  static bool Forgotten(const btCollisionObject& object) { return HasMark(object, kForgottenMark); }
  // Takes out every object forgotten since the last flush, in one walk over Bullet's pairs and in
  // the order they were forgotten, so that Bullet's lists end as they would one by one. False if
  // there was none.
  bool FlushForgotten();
  // After an activation state was forced on a parked object: it takes that state when it is
  // added again, and stays out of the simulation until then. Also after a parked body turned
  // kinematic or dynamic: the step's search for islands looks at it again.
  void KeepParked(btCollisionObject& object);
  // In the simulation and not parked; parked.
  static bool InPlay(const btCollisionObject& object) {
    return object.getBroadphaseHandle() != nullptr && !HasMark(object, kParkedMark);
  }
  static bool Parked(const btCollisionObject& object) {
    return object.getBroadphaseHandle() != nullptr && HasMark(object, kParkedMark);
  }
  // Parked objects meet nothing: the world's own pair filter and narrowphase keep them apart
  // (and otherwise leave pairs to Bullet's group and mask test). Whoever puts a filter or a near
  // callback of its own in their place asks this first, and drops such a pair's contacts.
  static bool EitherParked(const btCollisionObject& a, const btCollisionObject& b) {
    return MarkedParked(a) || MarkedParked(b);
  }
  // Parked, for an object known to be in Bullet's lists (one the broadphase hands out): one read
  // of the object's marks.
  static bool MarkedParked(const btCollisionObject& o) { return HasMark(o, kParkedMark); }
  static void DropContacts(btBroadphasePair& pair, btCollisionDispatcher& dispatcher);

  // One step, with every object kept in the broadphase's tree of moving objects. The solver's
  // working arrays are sized first for the world's bodies (parked ones included: a figure's
  // bones, simulated from its fall on), so that a step allocates nothing once they are.
  void Step(float dt);
  // What the solver's arrays hold without growing (for tests and benchmarks).
  struct SolverRoom {
    int bodies, contacts, frictions, jointRows;
  };
  SolverRoom solverRoom() const;
  // The bounds of every object in play that may have moved (Bullet's own walk, parked skipped).
  void UpdateAabbs();
  // From now on the step and UpdateAabbs refresh only dynamic bodies' bounds: whoever sets the
  // pose of a static or kinematic object refreshes its bounds (world().updateSingleAabb), as
  // adding one does. Bullet refreshes every awake object's at each step, and kinematic objects
  // (a body's triggers, animated bodies) never sleep, moved or not.
  void MoveStillBoundsByHand();
  // How long a body must stay nearly at rest (Bullet's thresholds: 0.8 m/s, 1 rad/s) before it
  // may sleep; Bullet's own is two seconds.
  void SetRestBeforeSleep(float seconds);
  // Drops the object's pairs, which form anew when it is next added.
  void RenewPairs(btCollisionObject& object);
  // The pairs of Bullet's pair cache the object is in (for tests).
  static int PairCount(const btCollisionObject& object) { return PairsOf(object); }

  // Bullet asks this of every pair of compound parts, in every world of the process.
  using PartFilter = bool (*)(const btCollisionShape*, const btCollisionShape*);
  static void FilterCompoundParts(PartFilter filter);

  // Parked objects stand on a grid of 256 x 256 points far from the scene, in rounds (64 grids,
  // each below the one before). The point that the n-th park of a round (n below 65,536) takes,
  // as row * 256 + column: n with its 16 bits reversed, so that points taken one after another
  // lie far apart (taken in rows, they would make a chain of Bullet's broadphase tree that every
  // later park walks down), and each point is taken once before any is taken again.
  static unsigned ParkingPoint(unsigned n);

 private:
  // Marks on a Bullet object's second user index (Bullet's default there is -1: none set); its
  // third user index keeps a parked object's activation state.
  static constexpr int kParkedMark = 1;     // parked: meets nothing, not simulated
  static constexpr int kListedMark = 2;     // a body among those Bullet integrates
  static constexpr int kForgottenMark = 4;  // taken out at the next flush
  // Asleep, at rest, and its interpolation pose already what a step's prediction gives it.
  static constexpr int kRestPredictedMark = 8;
  // Kinematic, and its velocities the ones a step that found it unmoved worked out.
  static constexpr int kStillMark = 16;
  // Above the marks, the number of pairs in Bullet's pair cache the object is in.
  static constexpr int kPairUnit = 1 << 8;
  static int PairsOf(const btCollisionObject& o) {
    return std::max(o.getUserIndex2(), 0) / kPairUnit;
  }
  static bool HasMark(const btCollisionObject& o, int mark) {
    return o.getUserIndex2() > 0 && (o.getUserIndex2() & mark) != 0;
  }
  static void SetMark(btCollisionObject& o, int mark, bool on);

  // Bullet's broadphase, which can make a new proxy on a parking point instead of where its
  // object stands, keeping the bounds it was asked for (for the search of the object's pairs).
  class Broadphase : public btDbvtBroadphase {
   public:
    explicit Broadphase(btOverlappingPairCache* pairs) : btDbvtBroadphase(pairs) {}
    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax,
                                   int shapeType, void* userPtr, int collisionFilterGroup,
                                   int collisionFilterMask, btDispatcher* dispatcher) override;
    const btVector3* makeAt = nullptr;  // while set, a new proxy is made on this point
    btVector3 askedMin, askedMax;       // the bounds the last proxy made so was asked for
  };
  class PairCache;
  class PairFilter;
  class StepWorld;
  void Park(btCollisionObject& object);
  // The marks and states of a park, without moving the object's proxy.
  void MarkParked(btCollisionObject& object);
  // The grid point the next park takes, and whether nothing has stood on it yet; then taken.
  btVector3 NextParkingPoint(bool& firstOnItsPoint) const;
  void TakeParkingPoint();
  void Unpark(btCollisionObject& object);
  void ListForIntegration(btRigidBody& body, bool listed);
  template <class AddToBullet>
  void FirstAdd(btCollisionObject& object, btBroadphaseAabbCallback* around, AddToBullet add);
  void Around(const btCollisionObject& object, btBroadphaseAabbCallback* around);
  // Finds the places in Bullet's pair array of all the pairs an object in a few is in, through
  // the objects its broadphase leaf meets, then those around its body: false if some are not
  // found so (a pair whose leaves parted, which the broadphase's clean-up has not reached yet)
  // or it is in many.
  bool FindPairsOf(btBroadphaseProxy& proxy, int count);

  static constexpr int kFewPairs = 64;
  // How far beyond an object's bounds the objects it may still be in pairs with are looked for
  // (the broadphase's leaves are larger than the bounds; a pair not found is found by the walk).
  static constexpr float kPairSearchMargin = 0.5f;
  std::vector<int> pairsFound_;  // room for kFewPairs
  void KeepEveryObjectInTheMovingTree();

  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<PooledDispatcher> dispatcher_;
  std::unique_ptr<PairCache> pairs_;  // before the broadphase, which uses it to the end
  std::unique_ptr<Broadphase> broadphase_;
  std::unique_ptr<PairFilter> filter_;  // outlives the broadphase's pairs
  class Solver;
  std::unique_ptr<Solver> solver_;
  int bodies_ = 0;  // rigid bodies in Bullet's lists, parked or not: what the solver is sized for
  std::unique_ptr<StepWorld> world_;
  btDiscreteDynamicsWorld* dynamics_ = nullptr;  // world_, as Bullet's type
  std::vector<btCollisionObject*> forgotten_;
  unsigned parkingSlot_ = 0;  // parked objects stand apart, on a grid far from the scene
  size_t parkedCount_ = 0;
};

// A Bullet pose kept in 64 plain bytes (aligned to 16) by a class whose header cannot include
// Bullet. Relies on: btTransform fitting that room and needing no destructor (it is a matrix and
// a vector of floats), which the static_assert checks.
static_assert(sizeof(btTransform) <= 64 && alignof(btTransform) <= 16 &&
              std::is_trivially_destructible_v<btTransform>);
inline void StorePose(unsigned char* bytes, const btTransform& pose) {
  new (bytes) btTransform(pose);
}
inline const btTransform& StoredPose(const unsigned char* bytes) {
  return *std::launder(reinterpret_cast<const btTransform*>(bytes));
}

}  // namespace engine
