// The step's search for islands that skips parked static and kinematic objects: islands, poses
// and activation the same as Bullet's own search gives, step after step, also when a parked
// object turns dynamic and back.

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/physics/bullet_tuned_world.h"

namespace engine {
namespace {

// A plain Bullet world, with the skipping search or Bullet's own.
struct TestWorld : btDiscreteDynamicsWorld {
  TestWorld(btDispatcher* d, btBroadphaseInterface* b, btConstraintSolver* s,
            btCollisionConfiguration* c, bool skipping)
      : btDiscreteDynamicsWorld(d, b, s, c) {
    if (!skipping) return;
    m_islandManager->~btSimulationIslandManager();
    btAlignedFree(m_islandManager);
    m_islandManager = &islands;
    m_ownsIslandManager = false;
  }
  std::vector<uint8_t> states;
  ParkedIslandManager islands{states};
};

struct Rig {
  explicit Rig(bool skipping)
      : dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config, skipping) {
    world.setGravity(btVector3(0, -10, 0));
    // Bodies in a row, every third one kinematic, every fourth parked: piles of two fall onto
    // a floor side by side, so there are many islands, sleeping and awake.
    floor.setMargin(0);
    Add(0, btVector3(0, -0.5f, 0), &floor, false);
    for (int i = 0; i < 24; ++i) {
      bool kinematic = i % 3 == 0;
      float x = 1.5f * static_cast<float>(i / 2);
      float y = 0.5f + 1.01f * static_cast<float>(i % 2);
      Add(kinematic ? 0 : 1, btVector3(x, y, 0), &box, kinematic);
      if (i % 4 == 1) Park(*bodies.back());
    }
  }
  void Add(float mass, const btVector3& at, btCollisionShape* shape, bool kinematic) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform.setOrigin(at);
    bodies.push_back(std::make_unique<btRigidBody>(info));
    btRigidBody& body = *bodies.back();
    if (kinematic) {
      body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      body.setActivationState(DISABLE_DEACTIVATION);
    }
    world.addRigidBody(&body);
    world.states.push_back(kInPlay);
  }
  // As the game parks: out of the simulation, far from everything.
  void Park(btRigidBody& body) {
    body.forceActivationState(DISABLE_SIMULATION);
    btTransform far = body.getWorldTransform();
    far.setOrigin(btVector3(1e5f + 4.0f * static_cast<float>(body.getWorldArrayIndex()), -1e5f, 0));
    body.setWorldTransform(far);
    world.updateSingleAabb(&body);
    world.states[body.getWorldArrayIndex()] = kParked;
  }
  // Turned dynamic or kinematic while parked: the search looks at it again.
  void Turn(btRigidBody& body, bool kinematic) {
    int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(kinematic ? flags | btCollisionObject::CF_KINEMATIC_OBJECT : flags);
    body.setMassProps(kinematic ? 0 : 1, kinematic ? btVector3(0, 0, 0) : btVector3(1, 1, 1));
    world.states[body.getWorldArrayIndex()] = kParked;
  }

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  TestWorld world;
  btStaticPlaneShape floor{btVector3(0, 1, 0), 0};
  btBoxShape box{btVector3(0.5f, 0.5f, 0.5f)};
  std::vector<std::unique_ptr<btRigidBody>> bodies;

  ~Rig() {
    for (auto& b : bodies) world.removeRigidBody(b.get());
  }
};

void ExpectSame(Rig& own, Rig& skipping, int step) {
  ASSERT_EQ(own.bodies.size(), skipping.bodies.size());
  for (size_t i = 0; i < own.bodies.size(); ++i) {
    const btRigidBody& a = *own.bodies[i];
    const btRigidBody& b = *skipping.bodies[i];
    EXPECT_EQ(a.getIslandTag(), b.getIslandTag()) << "body " << i << ", step " << step;
    EXPECT_EQ(a.getActivationState(), b.getActivationState()) << "body " << i << ", step " << step;
    EXPECT_EQ(0, std::memcmp(&a.getWorldTransform(), &b.getWorldTransform(), sizeof(btTransform)))
        << "body " << i << ", step " << step;
  }
}

TEST(ParkedIslandManagerTest, IslandsAndPosesStayBulletsOwnWhileParkedBodiesTurn) {
  Rig own(false);
  Rig skipping(true);
  for (int step = 0; step < 240; ++step) {
    if (step == 60 || step == 150) {  // a parked kinematic body turns dynamic, later back
      for (Rig* r : {&own, &skipping}) r->Turn(*r->bodies[1 + 9], step == 150);
    }
    if (step == 90) {  // and a parked dynamic one turns kinematic
      for (Rig* r : {&own, &skipping}) r->Turn(*r->bodies[1 + 5], true);
    }
    own.world.stepSimulation(1.0f / 60, 0, 1.0f / 60);
    skipping.world.stepSimulation(1.0f / 60, 0, 1.0f / 60);
    ExpectSame(own, skipping, step);
  }
  // Parked static and kinematic objects were settled; the dynamic ones are looked at each step.
  int settled = 0;
  for (uint8_t s : skipping.world.states) settled += s == kSettled;
  EXPECT_GT(settled, 0);
  EXPECT_EQ(skipping.world.states[1 + 5], kSettled);  // turned kinematic: settled again
  EXPECT_EQ(skipping.world.states[1 + 9], kSettled);
}

}  // namespace
}  // namespace engine
