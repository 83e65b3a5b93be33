// The tuned world against Bullet's own: the same bodies, driven through the same random runs of
// adds, parks, wakes, forgets, shape changes (a part moved to another body) and steps, one world
// parking where the other takes bodies out and puts them back. Body by body and step by step,
// both must give the same islands, activation, poses (the predicted ones too) and velocities, bit
// for bit, and the tuned world must count each object's pairs right.
#include "engine/physics/bullet_tuned_world.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {
namespace {

constexpr float kStep = 1.0f / 50;

// Bullet as it comes: removing a body takes it out of the world, adding it puts it back.
struct StockWorld {
  StockWorld() : dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config) {}
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world;
};

// A small fixed generator, so that every platform draws the same run.
struct Draw {
  uint32_t state;
  uint32_t Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }
  int Below(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }
  float Between(float lo, float hi) {
    return lo + (hi - lo) * static_cast<float>(Next() % 10000) / 10000.0f;
  }
};

// The same floor, its top at y = 0, in each world.
void LayFloors(TunedWorld& tuned, btCollisionObject& tunedFloor, StockWorld& stock,
               btCollisionObject& stockFloor, btCollisionShape& shape) {
  for (btCollisionObject* floor : {&tunedFloor, &stockFloor}) {
    floor->setCollisionShape(&shape);
    btTransform at = btTransform::getIdentity();
    at.setOrigin(btVector3(0, -0.5f, 0));
    floor->setWorldTransform(at);
  }
  tuned.Add(tunedFloor);
  stock.world.addCollisionObject(&stockFloor);
}

enum class Where { InPlay, Parked };

// One body, made twice alike: one copy in each world.
struct Twin {
  std::unique_ptr<btRigidBody> tuned, stock;
  Where where = Where::InPlay;
  int shape = 0;
  bool kinematic = false;
};

class Race {
 public:
  Race() {
    for (btDiscreteDynamicsWorld* w : {&tuned_.world(), &stock_.world}) {
      w->setGravity(btVector3(0, -10, 0));
      w->setForceUpdateAllAabbs(false);
    }
    compound_.addChildShape(btTransform::getIdentity(), &box_);
    btTransform above = btTransform::getIdentity();
    above.setOrigin(btVector3(0, 0.8f, 0));
    compound_.addChildShape(above, &ball_);
    LayFloors(tuned_, tunedFloor_, stock_, stockFloor_, floorShape_);
  }

  ~Race() {
    tuned_.FlushForgotten();
    for (Twin& t : twins_) {
      tuned_.world().removeRigidBody(t.tuned.get());
      if (t.where == Where::InPlay) stock_.world.removeRigidBody(t.stock.get());
    }
    tuned_.world().removeCollisionObject(&tunedFloor_);
    stock_.world.removeCollisionObject(&stockFloor_);
  }

  void Add(Draw& d) {
    // Each on its own patch of floor.
    btVector3 at(3.0f * static_cast<float>(made_++), d.Between(0.6f, 4.0f), d.Between(-0.3f, 0.3f));
    btQuaternion turn(btVector3(0, 1, 0), d.Between(0, 3));
    int shape = d.Below(2);
    Twin t;
    t.tuned = Make(at, turn, shape);
    t.stock = Make(at, turn, shape);
    t.shape = shape;
    if (kinematicShare_ > 0 && d.Below(kinematicShare_) == 0) {
      t.kinematic = true;
      for (btRigidBody* b : {t.tuned.get(), t.stock.get()}) {
        b->setMassProps(0, btVector3(0, 0, 0));
        b->setCollisionFlags(b->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        b->setActivationState(DISABLE_DEACTIVATION);
      }
    }
    tuned_.Add(*t.tuned);
    stock_.world.addRigidBody(t.stock.get());
    twins_.push_back(std::move(t));
  }

  void Park(Twin& t) {
    tuned_.Remove(*t.tuned);
    stock_.world.removeRigidBody(t.stock.get());
    t.where = Where::Parked;
  }

  // As the physics world puts a body back: its pairs start anew.
  void Wake(Twin& t) {
    tuned_.RenewPairs(*t.tuned);
    tuned_.Add(*t.tuned);
    stock_.world.addRigidBody(t.stock.get());
    t.where = Where::InPlay;
  }

  // Gone for good: out of Bullet's lists at the next flush; kept alive until then.
  void Forget(size_t i) {
    Twin& t = twins_[i];
    tuned_.Forget(*t.tuned);
    if (t.where == Where::InPlay) stock_.world.removeRigidBody(t.stock.get());
    forgotten_.push_back(std::move(t));
    twins_.erase(twins_.begin() + static_cast<long>(i));
  }

  // A part moved to or from the body: a new shape and mass, and its pairs made anew, as the
  // physics world rebuilds a body out of the world.
  // Bodies made from now on are kinematic one time in `share` (0: none).
  void MakeKinematic(int share) { kinematicShare_ = share; }

  // A kinematic body set to a new pose by code, in both worlds (or, `by` zero, to its own).
  void Move(Twin& t, float by) {
    for (btRigidBody* b : {t.tuned.get(), t.stock.get()}) {
      btTransform pose = b->getWorldTransform();
      pose.setOrigin(pose.getOrigin() + btVector3(by, 0, 0));
      pose.setRotation(pose.getRotation() * btQuaternion(btVector3(0, 1, 0), by));
      b->setWorldTransform(pose);
    }
  }

  void Reshape(Twin& t) {
    bool wasInPlay = t.where == Where::InPlay;
    if (wasInPlay) Park(t);
    t.shape = 1 - t.shape;
    for (btRigidBody* b : {t.tuned.get(), t.stock.get()}) Shape(*b, t.shape);
    if (wasInPlay) Wake(t);
  }

  void Step() {
    tuned_.FlushForgotten();  // as the physics world does at the update before each step
    forgotten_.clear();
    tuned_.Step(kStep);
    stock_.world.stepSimulation(kStep, 0, kStep);
  }

  // The first difference, or "" when there is none.
  std::string Difference() const {
    std::map<int, size_t> tunedIslands, stockIslands;  // island tag → first body in it
    for (size_t i = 0; i < twins_.size(); ++i) {
      const Twin& t = twins_[i];
      const btRigidBody& a = *t.tuned;
      const btRigidBody& b = *t.stock;
      std::string at = "body " + std::to_string(i) + ": ";
      if (std::memcmp(&a.getWorldTransform(), &b.getWorldTransform(), sizeof(btTransform)) != 0)
        return at + "pose";
      if (std::memcmp(&a.getLinearVelocity(), &b.getLinearVelocity(), sizeof(btVector3)) != 0 ||
          std::memcmp(&a.getAngularVelocity(), &b.getAngularVelocity(), sizeof(btVector3)) != 0)
        return at + "velocity";
      if (PairsContaining(*a.getBroadphaseHandle()) != TunedWorld::PairCount(a))
        return at + "pair count";
      if (t.where == Where::Parked) continue;
      if (a.getActivationState() != b.getActivationState()) return at + "activation";
      if (a.getActivationState() == ISLAND_SLEEPING) ++sleepers_;
      // Read where its bounds are refreshed, asleep or awake.
      if (std::memcmp(&a.getInterpolationWorldTransform(), &b.getInterpolationWorldTransform(),
                      sizeof(btTransform)) != 0)
        return at + "interpolation pose";
      // Islands are numbered by places in each world's list, which differ: compare which bodies
      // share one.
      size_t tunedFirst = tunedIslands.emplace(a.getIslandTag(), i).first->second;
      size_t stockFirst = stockIslands.emplace(b.getIslandTag(), i).first->second;
      if ((a.getIslandTag() < 0) != (b.getIslandTag() < 0) || tunedFirst != stockFirst)
        return at + "island";
    }
    if (PairsContaining(*tunedFloor_.getBroadphaseHandle()) != TunedWorld::PairCount(tunedFloor_))
      return "floor: pair count";
    return "";
  }

  std::vector<Twin>& twins() { return twins_; }
  TunedWorld& tuned() { return tuned_; }
  // Bodies found asleep in play, summed over the comparisons so far.
  int sleepers() const { return sleepers_; }

 private:
  int PairsContaining(const btBroadphaseProxy& proxy) const {
    const btBroadphasePairArray& pairs = const_cast<TunedWorld&>(tuned_)
                                             .broadphase()
                                             .getOverlappingPairCache()
                                             ->getOverlappingPairArray();
    int count = 0;
    for (int i = 0; i < pairs.size(); ++i)
      count += pairs[i].m_pProxy0 == &proxy || pairs[i].m_pProxy1 == &proxy;
    return count;
  }

  std::unique_ptr<btRigidBody> Make(const btVector3& at, const btQuaternion& turn, int shape) {
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &box_);
    info.m_startWorldTransform = btTransform(turn, at);
    auto body = std::make_unique<btRigidBody>(info);
    Shape(*body, shape);
    return body;
  }

  void Shape(btRigidBody& body, int shape) {
    btCollisionShape* s = shape == 0 ? static_cast<btCollisionShape*>(&box_) : &compound_;
    body.setCollisionShape(s);
    btVector3 inertia;
    s->calculateLocalInertia(1, inertia);
    body.setMassProps(1, inertia);
    body.updateInertiaTensor();
  }

  int made_ = 0;
  int kinematicShare_ = 0;
  mutable int sleepers_ = 0;
  TunedWorld tuned_;
  StockWorld stock_;
  btBoxShape floorShape_{btVector3(200, 0.5f, 200)};
  btBoxShape box_{btVector3(0.5f, 0.5f, 0.5f)};
  btSphereShape ball_{0.4f};
  btCompoundShape compound_{true, 2};
  btCollisionObject tunedFloor_, stockFloor_;
  std::vector<Twin> twins_;
  std::vector<Twin> forgotten_;
};

// One random run: `steps` steps, each after a few random changes (every `calm`-th step only,
// when given, so that bodies come to rest between). `sleepers`, when given, sums the bodies
// found asleep at each step.
std::string RandomRun(uint32_t seed, int steps, int* sleepers = nullptr, int calm = 1,
                      int kinematicShare = 0) {
  Race race;
  race.MakeKinematic(kinematicShare);
  Draw d{seed};
  for (int i = 0; i < 8; ++i) race.Add(d);
  for (int step = 0; step < steps; ++step) {
    for (int change = step % calm == 0 ? d.Below(4) : 0; change > 0; --change) {
      std::vector<Twin>& twins = race.twins();
      int what = d.Below(10);

      if (twins.empty() || what == 0) {
        race.Add(d);
        continue;
      }
      size_t i = static_cast<size_t>(d.Below(static_cast<int>(twins.size())));
      Twin& t = twins[i];
      if (what <= 3)
        t.where == Where::InPlay ? race.Park(t) : race.Wake(t);
      else if (what <= 5)
        race.Forget(i);
      else if (what == 6 && !t.kinematic)
        race.Reshape(t);
      else if (what >= 7 && t.kinematic)
        race.Move(t, what == 7 ? 0.0f : d.Between(-0.2f, 0.2f));
      // Otherwise nothing changes before this step.
    }
    race.Step();
    std::string difference = race.Difference();
    if (sleepers) *sleepers = race.sleepers();
    if (!difference.empty()) return "step " + std::to_string(step) + ", " + difference;
  }
  return "";
}

// Each body on a patch of floor of its own: Bullet's own world takes a body out by moving its
// last one into the hole and puts it back at the end, so bodies that touch one another would be
// solved in another order there, which changes the last bits.
TEST(TunedWorldTest, RandomRunsGiveBulletsOwnResultsBitForBit) {
  for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    EXPECT_EQ(RandomRun(seed, 400), "");
  }
}

// The same with bodies that come to rest and fall asleep (Bullet's time at rest before sleep, a
// setting of the process, made short), then are parked, put back, reshaped and woken by others.
TEST(TunedWorldTest, RandomRunsWithSleepersGiveBulletsOwnResultsBitForBit) {
  const btScalar restBeforeSleep = gDeactivationTime;
  gDeactivationTime = 0.1f;
  int sleepers = 0;
  for (uint32_t seed : {11u, 12u, 13u, 14u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    int slept = 0;
    EXPECT_EQ(RandomRun(seed, 600, &slept, 20), "");
    sleepers += slept;
  }
  gDeactivationTime = restBeforeSleep;
  EXPECT_GT(sleepers, 1000);  // the runs do put bodies to sleep
}

// The same with kinematic bodies among them, standing still for many steps, moved by code now
// and then (or set to the pose they have): the velocities Bullet works out from their poses.
TEST(TunedWorldTest, RandomRunsWithKinematicBodiesGiveBulletsOwnResultsBitForBit) {
  for (uint32_t seed : {21u, 22u, 23u, 24u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    EXPECT_EQ(RandomRun(seed, 400, nullptr, 10, 2), "");
  }
}

// The pairs an object finds as it first comes into play, one add after another in a heap of
// overlapping bodies (dynamic and kinematic, beside a static floor): the same pairs in the same
// order as Bullet's own world finds them, and the look around each added object meets what a
// search of its bounds meets.
TEST(TunedWorldTest, AnAddedObjectsPairsAreBulletsOwnInBulletsOrder) {
  TunedWorld tuned;
  StockWorld stock;
  btBoxShape floorShape(btVector3(5, 0.5f, 5));
  btBoxShape box(btVector3(0.5f, 0.5f, 0.5f));
  btCollisionObject tunedFloor, stockFloor;
  LayFloors(tuned, tunedFloor, stock, stockFloor, floorShape);

  struct Count : btBroadphaseAabbCallback {
    int met = 0;
    bool process(const btBroadphaseProxy*) override { return ++met > 0; }
  };
  auto pairsOf = [](btOverlappingPairCache& cache) {
    std::vector<std::pair<int, int>> out;
    btBroadphasePairArray& pairs = cache.getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i)
      out.emplace_back(pairs[i].m_pProxy0->m_uniqueId, pairs[i].m_pProxy1->m_uniqueId);
    return out;
  };
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  Draw d{12345};
  for (int i = 0; i < 24; ++i) {
    bool kinematic = i % 3 == 2;
    btTransform at = btTransform::getIdentity();
    at.setOrigin(btVector3(d.Between(-1.5f, 1.5f), d.Between(0.2f, 2.0f), d.Between(-1.5f, 1.5f)));
    for (int w = 0; w < 2; ++w) {
      btRigidBody::btRigidBodyConstructionInfo info(kinematic ? 0 : 1, nullptr, &box);
      info.m_startWorldTransform = at;
      auto body = std::make_unique<btRigidBody>(info);
      if (kinematic)
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      if (w == 0) {
        Count around;
        tuned.Add(*body, &around);
        Count search;
        const btBroadphaseProxy* p = body->getBroadphaseHandle();
        tuned.broadphase().aabbTest(p->m_aabbMin, p->m_aabbMax, search);
        EXPECT_EQ(around.met, search.met) << "body " << i;
        EXPECT_GT(around.met, 0) << "body " << i;  // itself at least
      } else {
        stock.world.addRigidBody(body.get());
      }
      bodies.push_back(std::move(body));
    }
    ASSERT_EQ(pairsOf(*tuned.broadphase().getOverlappingPairCache()),
              pairsOf(*stock.broadphase.getOverlappingPairCache()))
        << "after body " << i;
  }
  EXPECT_GT(tuned.broadphase().getOverlappingPairCache()->getNumOverlappingPairs(), 24);
  for (size_t i = 0; i < bodies.size(); ++i)
    (i % 2 == 0 ? tuned.world() : stock.world).removeRigidBody(bodies[i].get());
  tuned.world().removeCollisionObject(&tunedFloor);
  stock.world.removeCollisionObject(&stockFloor);
}

// An object's pairs dropped (RenewPairs) in a heap of overlapping bodies that fall and part,
// against the same world dropping them by Bullet's own walk over every pair: the pair arrays
// stay the same, pair for pair and in order, whether the object's pairs are found through its
// leaf or, where some of its pairs' leaves have parted, by the walk.
TEST(TunedWorldTest, DroppingAnObjectsPairsLeavesThePairsAsBulletsWalkDoes) {
  struct Heap {
    TunedWorld tuned;
    btBoxShape floorShape{btVector3(5, 0.5f, 5)};
    btBoxShape box{btVector3(0.5f, 0.5f, 0.5f)};
    btCollisionObject floor;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    Heap() {
      tuned.world().setGravity(btVector3(0, -10, 0));
      floor.setCollisionShape(&floorShape);
      btTransform at = btTransform::getIdentity();
      at.setOrigin(btVector3(0, -0.5f, 0));
      floor.setWorldTransform(at);
      tuned.Add(floor);
      Draw d{777};
      for (int i = 0; i < 30; ++i) {
        btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &box,
                                                      btVector3(0.2f, 0.2f, 0.2f));
        info.m_startWorldTransform.setIdentity();
        info.m_startWorldTransform.setOrigin(
            btVector3(d.Between(-1, 1), d.Between(0.3f, 3), d.Between(-1, 1)));
        bodies.push_back(std::make_unique<btRigidBody>(info));
        tuned.Add(*bodies.back());
      }
    }
    ~Heap() {
      for (auto& b : bodies) tuned.world().removeRigidBody(b.get());
      tuned.world().removeCollisionObject(&floor);
    }
    std::vector<std::pair<int, int>> Pairs() {
      std::vector<std::pair<int, int>> out;
      btBroadphasePairArray& pairs =
          tuned.broadphase().getOverlappingPairCache()->getOverlappingPairArray();
      for (int i = 0; i < pairs.size(); ++i)
        out.emplace_back(pairs[i].m_pProxy0->m_uniqueId, pairs[i].m_pProxy1->m_uniqueId);
      return out;
    }
  };
  Heap found, walked;
  Draw d{4242};
  int dropped = 0;
  for (int step = 0; step < 120; ++step) {
    for (Heap* h : {&found, &walked}) h->tuned.Step(kStep);
    for (int k = d.Below(3); k > 0; --k) {
      size_t i = static_cast<size_t>(d.Below(30));
      // Parked first, now and then, as the physics world rebuilds a body: its leaf stands on the
      // grid, away from the objects it is still in pairs with.
      bool parked = d.Below(2) == 0;
      if (parked)
        for (Heap* h : {&found, &walked}) h->tuned.Remove(*h->bodies[i]);
      dropped += TunedWorld::PairCount(*found.bodies[i]);
      found.tuned.RenewPairs(*found.bodies[i]);
      walked.tuned.broadphase().getOverlappingPairCache()->removeOverlappingPairsContainingProxy(
          walked.bodies[i]->getBroadphaseHandle(), &walked.tuned.dispatcher());
      ASSERT_EQ(TunedWorld::PairCount(*found.bodies[i]), 0);
      if (parked)
        for (Heap* h : {&found, &walked}) h->tuned.Add(*h->bodies[i]);
    }
    ASSERT_EQ(found.Pairs(), walked.Pairs()) << "step " << step;
    ASSERT_EQ(TunedWorld::PairCount(found.floor), TunedWorld::PairCount(walked.floor));
  }
  EXPECT_GT(dropped, 100);  // the heap kept its bodies in many pairs
}

// A body parked as it goes in (AddParked) against one added and removed at once, in a crowd of
// dynamic, kinematic and parked bodies: each figure's trigger, added with the others, goes out
// before its body in one world and after the body came in, in the other (as the physics world
// takes a figure's triggers out first when its body comes in only to park). Both worlds end with
// the same broadphase trees (shape, bounds, objects), pairs in the same order, the same bodies
// woken, and step alike.
TEST(TunedWorldTest, ABodyParkedAsItGoesInLeavesBulletAsAnAddAndARemoveDo) {
  // The space's rules, in short: parked objects and a figure's own parts meet nothing.
  struct Rules : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
      auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
      auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
      return !TunedWorld::EitherParked(*o0, *o1) &&
             (o0->getUserIndex() < 0 || o0->getUserIndex() != o1->getUserIndex());
    }
  };
  struct Wake : btBroadphaseAabbCallback {
    const btCollisionObject* self = nullptr;
    bool process(const btBroadphaseProxy* proxy) override {
      auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
      if (o != self && btRigidBody::upcast(o) && !o->isStaticOrKinematicObject() &&
          !TunedWorld::Parked(*o))
        o->activate(true);
      return true;
    }
  };
  struct World {
    TunedWorld tuned;
    Rules rules;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    World() { tuned.broadphase().getOverlappingPairCache()->setOverlapFilterCallback(&rules); }
    ~World() {
      for (auto& o : objects) tuned.world().removeCollisionObject(o.get());
    }
    void Wakes(btCollisionObject& o, bool add) {
      Wake wake;
      wake.self = &o;
      if (add) {
        tuned.Add(o, &wake);
      } else if (TunedWorld::InPlay(o)) {
        const btBroadphaseProxy* p = o.getBroadphaseHandle();
        tuned.broadphase().aabbTest(p->m_aabbMin, p->m_aabbMax, wake);
        tuned.Remove(o);
      }
    }
  };
  btBoxShape floorShape(btVector3(20, 0.5f, 20));
  btBoxShape box(btVector3(0.4f, 0.4f, 0.4f));
  btCapsuleShape limb(0.1f, 0.5f);
  btCompoundShape bare;  // a figure's bone: its only collider is a trigger of its own
  World worlds[2];       // [0]: added and removed, [1]: parked as it goes in
  auto make = [&](World& w, btCollisionShape* shape, const btVector3& at, int kind, int owner) {
    btRigidBody::btRigidBodyConstructionInfo info(kind == 2 ? 1 : 0, nullptr, shape);
    info.m_startWorldTransform.setIdentity();
    info.m_startWorldTransform.setOrigin(at);
    std::unique_ptr<btCollisionObject> o;
    if (kind == 0) {
      o = std::make_unique<btCollisionObject>();
      o->setCollisionShape(shape);
      o->setWorldTransform(info.m_startWorldTransform);
      o->setCollisionFlags(o->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    } else {
      o = std::make_unique<btRigidBody>(info);
      if (kind == 1)
        o->setCollisionFlags(o->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    }
    o->setUserIndex(owner);
    w.objects.push_back(std::move(o));
    return w.objects.back().get();
  };
  for (World& w : worlds) {
    btCollisionObject* floor = make(w, &floorShape, btVector3(0, -0.5f, 0), 0, -1);
    floor->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    w.tuned.Add(*floor);
  }
  Draw d{777};
  std::vector<std::pair<size_t, size_t>> figures;  // (trigger, bone) as indices of objects
  for (int i = 0; i < 60; ++i) {
    btVector3 at(d.Between(-2, 2), d.Between(0.3f, 2.5f), d.Between(-2, 2));
    int what = d.Below(4);
    for (World& w : worlds) {
      if (what < 2) {  // a dynamic or kinematic box in the crowd, some asleep, some parked
        btCollisionObject* o = make(w, &box, at, what + 1, -1);
        if (i % 3 == 0) o->setActivationState(ISLAND_SLEEPING);
        o->setDeactivationTime(static_cast<float>(i));
        w.Wakes(*o, true);
        if (i % 5 == 0) w.Wakes(*o, false);
      } else {  // a figure's trigger now, its bone later
        make(w, &limb, at, 0, i);
        make(w, &bare, at + btVector3(0, 0.2f, 0), what == 2 ? 1 : 2, i);
      }
    }
    if (what >= 2) {
      size_t n = worlds[0].objects.size();
      figures.emplace_back(n - 2, n - 1);
      for (World& w : worlds) w.Wakes(*w.objects[n - 2], true);
    }
  }
  for (auto [trigger, bone] : figures) {
    auto& bone0 = static_cast<btRigidBody&>(*worlds[0].objects[bone]);
    Wake wake0;
    wake0.self = &bone0;
    worlds[0].tuned.Add(bone0, &wake0);
    worlds[0].Wakes(*worlds[0].objects[trigger], false);
    worlds[0].tuned.Remove(bone0);

    auto& bone1 = static_cast<btRigidBody&>(*worlds[1].objects[bone]);
    worlds[1].Wakes(*worlds[1].objects[trigger], false);
    Wake wake1;
    wake1.self = &bone1;
    worlds[1].tuned.AddParked(bone1, &wake1);
  }

  // Shape, bounds and objects of a tree, as text.
  std::function<void(const btDbvtNode*, std::string&)> tree = [&](const btDbvtNode* n,
                                                                  std::string& out) {
    if (!n) return;
    char bounds[sizeof(btDbvtVolume)];
    std::memcpy(bounds, &n->volume, sizeof bounds);
    out.append(bounds, sizeof bounds);
    if (n->isleaf()) {
      out += "L" + std::to_string(static_cast<btBroadphaseProxy*>(n->data)->m_uniqueId);
      return;
    }
    out += "(";
    tree(n->childs[0], out);
    tree(n->childs[1], out);
    out += ")";
  };
  auto state = [&](World& w) {
    auto& bp = static_cast<btDbvtBroadphase&>(w.tuned.broadphase());
    std::string out;
    tree(bp.m_sets[0].m_root, out);
    tree(bp.m_sets[1].m_root, out);
    btBroadphasePairArray& pairs = bp.getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i)
      out += " P" + std::to_string(pairs[i].m_pProxy0->m_uniqueId) + "," +
             std::to_string(pairs[i].m_pProxy1->m_uniqueId);
    for (auto& o : w.objects) {
      out += " A" + std::to_string(o->getActivationState()) + "/" +
             std::to_string(o->getDeactivationTime()) + "/" + std::to_string(o->getUserIndex3());
      char pose[sizeof(btTransform)];
      std::memcpy(pose, &o->getWorldTransform(), sizeof pose);
      out.append(pose, sizeof pose);
    }
    out += " N" + std::to_string(w.tuned.world().getNonStaticRigidBodies().size()) + " U" +
           std::to_string(bp.m_updates_call) + "/" + std::to_string(bp.m_updates_done) +
           (bp.m_needcleanup ? "c" : "");
    return out;
  };
  EXPECT_EQ(worlds[1].tuned.ParkedCount(), worlds[0].tuned.ParkedCount());
  EXPECT_GT(worlds[1].tuned.ParkedCount(), 2 * figures.size());
  ASSERT_EQ(state(worlds[0]), state(worlds[1]));
  for (int step = 0; step < 30; ++step) {
    for (World& w : worlds) w.tuned.Step(kStep);
    ASSERT_EQ(state(worlds[0]), state(worlds[1])) << "step " << step;
  }
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Living figures: chains of capsules joined end to end, their joints made, parked until felled.
struct Chains {
  static constexpr int kChains = 6, kLinks = 5;
  explicit Chains(TunedWorld& world) : world(world) {
    floor.setCollisionShape(&floorShape);
    floor.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    world.Add(floor);
    for (int c = 0; c < kChains; ++c) {
      for (int l = 0; l < kLinks; ++l) {
        btVector3 at(0.3f * c, 0.3f + 0.5f * l, 0);
        btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &capsule,
                                                      btVector3(0.1f, 0.1f, 0.1f));
        info.m_startWorldTransform.setOrigin(at);
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world.Add(*bodies.back());
        world.Remove(*bodies.back());
        if (l == 0) continue;
        btRigidBody& below = *bodies[bodies.size() - 2];
        btTransform inA(btQuaternion::getIdentity(), btVector3(0, -0.25f, 0));
        btTransform inB(btQuaternion::getIdentity(), btVector3(0, 0.25f, 0));
        joints.push_back(std::make_unique<btConeTwistConstraint>(*bodies.back(), below, inA, inB));
        joints.back()->setLimit(0.6f, 0.6f, 0.3f);
      }
    }
  }
  // Every chain from `first` on, into play, pushed up and turned, and joined.
  void Fell(int first, int count) {
    for (int c = first; c < first + count; ++c) {
      for (int l = 0; l < kLinks; ++l) {
        btRigidBody& b = *bodies[c * kLinks + l];
        world.Add(b);
        b.setLinearVelocity(btVector3(0.5f, 4, 0));
        b.setAngularVelocity(btVector3(0, 0, 3));
      }
      for (int j = 0; j < kLinks - 1; ++j)
        world.world().addConstraint(joints[c * (kLinks - 1) + j].get(), true);
    }
  }
  TunedWorld& world;
  btBoxShape floorShape{btVector3(20, 0.5f, 20)};
  btCapsuleShape capsule{0.08f, 0.34f};
  btCollisionObject floor;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<std::unique_ptr<btConeTwistConstraint>> joints;
};

// The solver is sized at the first step for every body the world holds, parked ones included:
// all the figures felled at once, tumbling onto the floor and onto one another, fit in it.
TEST(TunedWorldTest, TheSolverIsSizedForEveryBodyAtTheFirstStep) {
  TunedWorld world;
  world.world().setGravity(btVector3(0, -9.81f, 0));
  Chains chains(world);
  world.Step(kStep);
  TunedWorld::SolverRoom room = world.solverRoom();
  const int bodies = Chains::kChains * Chains::kLinks;
  EXPECT_GT(room.bodies, bodies);
  chains.Fell(0, Chains::kChains);
  for (int i = 0; i < 150; ++i) world.Step(kStep);
  TunedWorld::SolverRoom after = world.solverRoom();
  EXPECT_EQ(after.bodies, room.bodies);
  EXPECT_EQ(after.contacts, room.contacts);
  EXPECT_EQ(after.frictions, room.frictions);
  EXPECT_EQ(after.jointRows, room.jointRows);
}

}  // namespace
}  // namespace engine
