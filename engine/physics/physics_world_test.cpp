#include "engine/physics/physics_world.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/physics/physics_test_scene.h"
#include "engine/testing/stage.h"

namespace engine {
namespace {

using namespace physics_test;

Stage::Options StepPerFrame() {
  Stage::Options o;
  o.dt = 0.02f;  // one fixed step per frame
  return o;
}

// The module in one example: a ball dropped onto the floor lands, reports the floor once, and
// rests on it.
TEST(PhysicsWorldTest, HelloBallLandsOnTheFloor) {
  Stage stage;
  World& w = stage.world();
  SceneObject* ground = Ground(w);
  SceneObject* ball = Ball(w, "ball", {0, 3, 0}, 0.5f, Body::Dynamic);

  stage.Tick(180);

  EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.02f);
  EXPECT_NEAR(glm::length(BodyOf(ball).velocity()), 0, 0.05f);
  EXPECT_EQ(Events(ball).collisions, std::vector<std::string>{"ground"});
  EXPECT_EQ(Events(ground).collisions, std::vector<std::string>{"ball"});
  const Contact& c = Events(ball).contacts.at(0);
  EXPECT_NEAR(c.normal.y, 1, 1e-3f);  // from the floor toward the ball
  EXPECT_NEAR(c.point.y, 0, 0.1f);    // a falling ball meets the floor a little inside it
}

TEST(PhysicsWorldTest, TransformSetByCodeTeleportsTheBodyAndKeepsItsVelocity) {
  Stage stage(StepPerFrame());
  World& w = stage.world();
  SceneObject* ball = Ball(w, "ball", {0, 0, 0}, 0.5f, Body::Dynamic);
  BodyOf(ball).useGravity = false;
  BodyOf(ball).SetVelocity({1, 0, 0});
  stage.Tick(10);
  EXPECT_NEAR(ball->transform().position().x, 0.2f, 1e-4f);

  ball->transform().SetPosition({5, 2, 0});
  stage.Tick(1);

  EXPECT_NEAR(ball->transform().position().x, 5.02f, 1e-4f);
  EXPECT_NEAR(ball->transform().position().y, 2, 1e-4f);
  EXPECT_NEAR(BodyOf(ball).velocity().x, 1, 1e-4f);
}

TEST(PhysicsWorldTest, KinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
  Stage stage;
  World& w = stage.world();
  Ground(w);
  SceneObject* ball = Ball(w, "ball", {2, 0.5f, 0}, 0.5f, Body::Dynamic);
  SceneObject* pusher = Box(w, "pusher", {0, 0.5f, 0}, {1, 1, 1}, Body::Kinematic);
  stage.Tick(30);

  for (int i = 0; i < 60; ++i) {
    pusher->transform().SetPosition({0.05f * i, 0.5f, 0});
    stage.Tick(1);
    // Neither gravity nor the contact moves a kinematic body.
    ASSERT_NEAR(pusher->transform().position().x, 0.05f * i, 1e-5f);
    ASSERT_NEAR(pusher->transform().position().y, 0.5f, 1e-5f);
  }
  EXPECT_GT(ball->transform().position().x, 3.0f);
  EXPECT_EQ(std::count(Events(ball).collisions.begin(), Events(ball).collisions.end(), "pusher"),
            1);
}

TEST(PhysicsWorldTest, ChildCollidersMoveWithTheirBodyAndReportThemselves) {
  Stage stage;
  World& w = stage.world();
  SceneObject* ground = Ground(w);
  SceneObject* hero = Place(w, "hero", {0, 2, 0}, Body::Dynamic);
  BodyOf(hero).freezeRotationX = BodyOf(hero).freezeRotationZ = true;
  SceneObject* left = Box(w, "left", {-0.5f, -0.5f, 0}, {0.4f, 0.2f, 1}, Body::None, false, hero);
  Box(w, "right", {0.5f, -0.5f, 0}, {0.4f, 0.2f, 1}, Body::None, false, hero);
  SceneObject* head = Box(w, "head", {0, 0.5f, 0}, {0.6f, 0.6f, 0.6f}, Body::None, false, hero);
  left->SetTag("Player");
  stage.Tick(90);

  // The feet (0.6 below the hero) rest on the floor, and each reports itself.
  EXPECT_NEAR(hero->transform().position().y, 0.6f, 0.02f);
  EXPECT_EQ(Events(ground).collisions, (std::vector<std::string>{"left", "right"}));
  EXPECT_EQ(Events(ground).contacts.at(0).other->object().tag(), "Player");
  EXPECT_EQ(Events(ground).contacts.at(0).otherBody, &BodyOf(hero));
  // A part's own object and the body's object both hear of it.
  EXPECT_EQ(Events(left).collisions, std::vector<std::string>{"ground"});
  EXPECT_EQ(Events(hero).collisions, (std::vector<std::string>{"ground", "ground"}));
  EXPECT_EQ(Events(hero).contacts.at(0).self, left->Get<Collider>());
  EXPECT_EQ(left->Get<Collider>()->attachedBody(), &BodyOf(hero));

  // Another body of several parts lands on the head: each side names the parts that met.
  SceneObject* plank = Place(w, "plank", {0, 3, 0}, Body::Dynamic);
  Box(w, "near", {-0.3f, 0, 0}, {0.6f, 0.2f, 0.6f}, Body::None, false, plank);
  Box(w, "far", {2, 0, 0}, {0.6f, 0.2f, 0.6f}, Body::None, false, plank);
  stage.Tick(45);
  ASSERT_FALSE(Events(head).collisions.empty());
  EXPECT_EQ(Events(head).collisions.front(), "near");
  EXPECT_EQ(Events(plank).contacts.front().self->object().name(), "near");
  EXPECT_EQ(Events(plank).contacts.front().other, head->Get<Collider>());
}

// The hero's own update zeroes its velocities every frame, so that a shove does not carry it.
struct Stopper : Component {
  void OnUpdate() override {
    object().Get<RigidBody>()->SetVelocity({0, 0, 0});
    object().Get<RigidBody>()->SetAngularVelocity({0, 0, 0});
  }
};

TEST(PhysicsWorldTest, VelocityZeroedEveryFrameKeepsABodyFromBeingShoved) {
  struct Case {
    bool zeroed;
    float minDrift, maxDrift;
  };
  for (Case c : {Case{true, 0, 0.3f}, Case{false, 1, 100}}) {
    SCOPED_TRACE(c.zeroed);
    Stage stage;
    World& w = stage.world();
    Ground(w);
    SceneObject* hero = Box(w, "hero", {0, 1, 0}, {1, 2, 1}, Body::Dynamic);
    BodyOf(hero).freezeRotationX = BodyOf(hero).freezeRotationZ = true;
    if (c.zeroed) hero->Add<Stopper>();
    stage.Tick(30);
    SceneObject* rock = Ball(w, "rock", {-3, 1, 0}, 0.4f, Body::Dynamic);
    BodyOf(rock).SetVelocity({10, 0, 0});

    stage.Tick(60);

    float drift = glm::length(hero->transform().position() - Vec3(0, 1, 0));
    EXPECT_GE(drift, c.minDrift);
    EXPECT_LE(drift, c.maxDrift);
    EXPECT_EQ(Events(hero).collisions.at(1), "rock");
  }
}

TEST(PhysicsWorldTest, GravitySwitchedOnMidFlight) {
  Stage stage(StepPerFrame());
  World& w = stage.world();
  SceneObject* bullet = Ball(w, "bullet", {0, 5, 0}, 0.1f, Body::Dynamic);
  RigidBody& body = BodyOf(bullet);
  body.useGravity = false;
  body.SetVelocity({10, 0, 0});
  stage.Tick(25);
  EXPECT_NEAR(bullet->transform().position().y, 5, 1e-5f);

  body.SetUseGravity(true);
  stage.Tick(25);

  // Half a second of free fall, with the horizontal velocity untouched.
  float g = -w.settings().gravity.y;
  EXPECT_NEAR(bullet->transform().position().y, 5 - 0.5f * g * 0.25f, 0.06f);
  EXPECT_NEAR(body.velocity().y, -g * 0.5f, 1e-3f);
  EXPECT_NEAR(body.velocity().x, 10, 1e-4f);
}

TEST(PhysicsWorldTest, ForceModesAndLockedAxes) {
  struct Case {
    const char* name;
    ForceMode mode;
    Vec3 push;
    bool lockY;
    Vec3 velocity;  // after one step of 0.02 s, mass 2
  };
  const Case cases[] = {
      {"force", ForceMode::Force, {10, 0, 0}, false, {0.1f, 0, 0}},
      {"impulse", ForceMode::Impulse, {10, 0, 0}, false, {5, 0, 0}},
      {"velocity change", ForceMode::VelocityChange, {10, 0, 0}, false, {10, 0, 0}},
      {"locked axis", ForceMode::VelocityChange, {3, 3, 0}, true, {3, 0, 0}},
      {"locked force", ForceMode::Force, {0, 100, 0}, true, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Stage stage(StepPerFrame());
    SceneObject* o = Ball(stage.world(), "ball", {0, 0, 0}, 0.5f, Body::Dynamic);
    RigidBody& body = BodyOf(o);
    body.mass = 2;
    body.useGravity = false;
    body.freezePositionY = c.lockY;
    stage.Tick(1);
    body.AddForce(c.push, c.mode);
    stage.Tick(1);
    EXPECT_NEAR(body.velocity().x, c.velocity.x, 1e-4f);
    EXPECT_NEAR(body.velocity().y, c.velocity.y, 1e-4f);
    if (c.lockY) {
      EXPECT_NEAR(o->transform().position().y, 0, 1e-6f);
    }
    stage.Tick(1);  // a force acts for one step only
    EXPECT_NEAR(body.velocity().x, c.velocity.x, 1e-4f);
  }
}

TEST(PhysicsWorldTest, LockedRotationKeepsABodyUprightAndDragSlowsIt) {
  Stage stage(StepPerFrame());
  World& w = stage.world();
  SceneObject* top = Box(w, "top", {0, 0, 0}, {1, 1, 1}, Body::Dynamic);
  RigidBody& spun = BodyOf(top);
  spun.useGravity = false;
  spun.freezeRotationX = spun.freezeRotationY = spun.freezeRotationZ = true;
  spun.SetAngularVelocity({3, 3, 3});
  SceneObject* sled = Box(w, "sled", {10, 0, 0}, {1, 1, 1}, Body::Dynamic);
  RigidBody& slowed = BodyOf(sled);
  slowed.useGravity = false;
  slowed.drag = 1;
  slowed.SetVelocity({4, 0, 0});

  stage.Tick(50);

  EXPECT_NEAR(std::abs(glm::dot(top->transform().rotation(), Quat(1, 0, 0, 0))), 1, 1e-6f);
  // Each step divides the velocity by 1 + drag * dt.
  EXPECT_NEAR(slowed.velocity().x, 4 / std::pow(1.02f, 50.0f), 1e-3f);
}

// Ways of taking the floor out from under a resting ball, and of putting it back.
TEST(PhysicsWorldTest, CollidersLeaveWhenDisabledOrInactiveAndComeBack) {
  struct Case {
    const char* name;
    std::function<void(SceneObject*)> remove, restore;
  };
  const Case cases[] = {
      {"deactivate", [](SceneObject* g) { g->SetActive(false); },
       [](SceneObject* g) { g->SetActive(true); }},
      {"disable collider", [](SceneObject* g) { g->Get<Collider>()->SetEnabled(false); },
       [](SceneObject* g) { g->Get<Collider>()->SetEnabled(true); }},
      {"deactivate parent", [](SceneObject* g) { g->parent()->SetActive(false); },
       [](SceneObject* g) { g->parent()->SetActive(true); }},
      {"destroy", [](SceneObject* g) { g->world().Destroy(g); }, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Stage stage;
    World& w = stage.world();
    SceneObject* floor = Ground(w);
    floor->SetParent(w.CreateObject("level"));
    SceneObject* ball = Ball(w, "ball", {0, 0.5f, 0}, 0.5f, Body::Dynamic);
    stage.Tick(120);  // long enough for the ball to fall asleep on the floor

    c.remove(floor);
    stage.Tick(30);
    EXPECT_LT(ball->transform().position().y, -0.5f);
    if (!c.restore) continue;

    c.restore(floor);
    SceneObject* second = Ball(w, "second", {3, 2, 0}, 0.5f, Body::Dynamic);
    stage.Tick(120);
    EXPECT_NEAR(second->transform().position().y, 0.5f, 0.02f);
    EXPECT_EQ(Events(second).collisions, std::vector<std::string>{"ground"});
  }
}

// Bodies switched off, back on and destroyed in an order other than the one they came in (Bullet
// fills each hole in its lists with its last body): after each round, exactly the bodies that are
// on fall.
TEST(PhysicsWorldTest, BodiesTakenOutOfOrderLeaveTheOthersFalling) {
  Stage stage;
  World& w = stage.world();
  std::vector<SceneObject*> balls;
  for (int i = 0; i < 6; ++i)
    balls.push_back(Ball(w, "ball", {3.0f * i, 100, 0}, 0.5f, Body::Dynamic));
  // Each round: the balls switched off, switched on and destroyed before it.
  struct Round {
    std::vector<int> off, on, destroyed;
  };
  const Round rounds[] = {
      {{1, 3}, {}, {}}, {{0, 5}, {3}, {}}, {{}, {1}, {2}}, {{4}, {0, 5}, {3}}, {{}, {4}, {}},
  };
  stage.Tick(2);
  for (size_t r = 0; r < std::size(rounds); ++r) {
    SCOPED_TRACE(r);
    for (int i : rounds[r].off) balls[i]->SetActive(false);
    for (int i : rounds[r].on) balls[i]->SetActive(true);
    for (int i : rounds[r].destroyed) {
      w.Destroy(balls[i]);
      balls[i] = nullptr;
    }
    std::vector<float> before;
    for (SceneObject* b : balls) before.push_back(b ? b->transform().position().y : 0);
    stage.Tick(10);
    for (size_t i = 0; i < balls.size(); ++i) {
      if (!balls[i]) continue;
      float drop = before[i] - balls[i]->transform().position().y;
      if (balls[i]->activeSelf())
        EXPECT_GT(drop, 0.05f) << "ball " << i << " is on";
      else
        EXPECT_EQ(drop, 0) << "ball " << i << " is off";
    }
  }
}

// A pooled object (a bullet) is switched off where it landed and taken again elsewhere, over and
// over: while off, nothing meets it and no ray sees it; taken again, it starts at rest where it
// is put and meets what it passes through anew, each time.
TEST(PhysicsWorldTest, AnObjectSwitchedOffAndTakenAgainMeetsAnewFromRest) {
  Stage stage;
  World& w = stage.world();
  SceneObject* gate = Box(w, "gate", {0, 1, 5}, {4, 4, 0.2f});
  SceneObject* shot = Ball(w, "shot", {0, 1, 0}, 0.2f, Body::Dynamic, /*trigger=*/true);
  BodyOf(shot).useGravity = false;
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    shot->transform().SetPosition({0, 1, 0});
    shot->SetActive(true);
    BodyOf(shot).SetVelocity({0, 0, 10});
    stage.Tick(60);
    EXPECT_GT(shot->transform().position().z, 5) << "it flew through the gate";
    EXPECT_EQ(Events(shot).triggers, std::vector<std::string>(round + 1, "gate"));
    shot->SetActive(false);
    auto hit = Physics(w).Raycast({0, 1, 20}, {0, 0, -1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->object(), gate) << "a switched-off object is not seen";
    stage.Tick(10);
  }
  // Taken again without a velocity, it stays where it is put.
  shot->transform().SetPosition({2, 1, 0});
  shot->SetActive(true);
  stage.Tick(30);
  EXPECT_NEAR(glm::distance(shot->transform().position(), Vec3(2, 1, 0)), 0, 1e-5f);
  EXPECT_EQ(Physics(w).bodyCount(), 1u);
}

// An animated bone that collides with nothing: a ball passes through it and a ray passes it by,
// while its velocity still follows its motion; colliding again, it meets the next ball.
TEST(PhysicsWorldTest, AKinematicBodyThatCollidesWithNothingStillHasItsVelocity) {
  Stage stage(StepPerFrame());
  World& w = stage.world();
  SceneObject* bone = Box(w, "bone", {0, 1, 0}, {1, 1, 1}, Body::Kinematic, /*trigger=*/true);
  BodyOf(bone).SetColliding(false);
  auto throwBall = [&](const char* name) {
    SceneObject* ball = Ball(w, name, {-3, 1, 0}, 0.2f, Body::Dynamic);
    BodyOf(ball).useGravity = false;
    BodyOf(ball).SetVelocity({10, 0, 0});
    return ball;
  };
  SceneObject* first = throwBall("first");
  for (int i = 0; i < 30; ++i) {
    bone->transform().SetPosition({0, 1, 0.1f * i});  // 5 units a second along z
    stage.Tick();
  }
  EXPECT_TRUE(Events(first).triggers.empty());
  EXPECT_TRUE(Events(bone).triggers.empty());
  EXPECT_GT(first->transform().position().x, 3) << "it went on through the bone";
  EXPECT_FALSE(Physics(w).Raycast({0, 1, 10}, {0, 0, -1}, 20));
  EXPECT_NEAR(BodyOf(bone).velocity().z, 5, 1e-3f);

  BodyOf(bone).SetColliding(true);
  auto hit = Physics(w).Raycast({0, 1, 10}, {0, 0, -1}, 20);
  ASSERT_TRUE(hit) << "a ray sees it again at once";
  EXPECT_EQ(&hit->collider->object(), bone);
  bone->transform().SetPosition({0, 1, 0});
  SceneObject* second = throwBall("second");
  stage.Tick(30);
  EXPECT_EQ(Events(second).triggers, std::vector<std::string>{"bone"});
}

// A bone that collided with nothing while it moved is let go (a figure's death): it starts with
// exactly the velocity of a bone that moved the same way inside the simulation, whether or not
// its velocity was read on the way and whether or not a ray cast came between a move and the
// step.
TEST(PhysicsWorldTest, ABoneLetGoAfterCollidingWithNothingStartsAsOneThatCollided) {
  struct Case {
    const char* name;
    bool readEachFrame;
    bool castBetween;
  };
  struct Outcome {
    std::vector<Vec3> velocities;  // while it moved, when read, then after it was let go
    Vec3 angularVelocity, position;
    Quat rotation;
  };
  auto run = [](const Case& c, bool colliding) {
    Stage stage(StepPerFrame());
    World& w = stage.world();
    SceneObject* bone = Box(w, "bone", {0, 1, 0}, {1, 1, 1}, Body::Kinematic);
    BodyOf(bone).useGravity = false;
    BodyOf(bone).SetColliding(colliding);
    Outcome out;
    for (int i = 0; i < 20; ++i) {
      bone->transform().SetPosition({0.02f * i * i, 1, 0.1f * i});
      bone->transform().SetRotation(glm::angleAxis(0.05f * i * i, glm::normalize(Vec3(1, 2, 3))));
      if (c.castBetween) {  // read between the ray cast's update and the step
        Physics(w).Raycast({0, 1, -10}, {0, 0, 1}, 30);
        out.velocities.push_back(BodyOf(bone).velocity());
        bone->transform().SetPosition({0.02f * i * i, 1, 0.1f * i + 0.05f});
      }
      stage.Tick();
      if (c.readEachFrame) out.velocities.push_back(BodyOf(bone).velocity());
    }
    BodyOf(bone).SetColliding(true);
    BodyOf(bone).isKinematic = false;
    stage.Tick(5);
    out.velocities.push_back(BodyOf(bone).velocity());
    out.angularVelocity = BodyOf(bone).angularVelocity();
    out.position = bone->transform().position();
    out.rotation = bone->transform().rotation();
    return out;
  };
  for (const Case& c : {Case{"unread", false, false}, Case{"read", true, false},
                        Case{"ray cast between", false, true}}) {
    SCOPED_TRACE(c.name);
    Outcome hidden = run(c, false), shown = run(c, true);
    EXPECT_EQ(hidden.velocities, shown.velocities);
    EXPECT_EQ(hidden.angularVelocity, shown.angularVelocity);
    EXPECT_GT(glm::length(hidden.angularVelocity), 1) << "it turned as it went";
    EXPECT_EQ(hidden.position, shown.position);
    EXPECT_EQ(hidden.rotation, shown.rotation);
  }
}

// Flags, fields and shapes changed at run time take effect at the next step.
TEST(PhysicsWorldTest, RunTimeChangesTakeEffectAtTheNextStep) {
  struct Case {
    const char* name;
    Body body;
    float startY;
    std::function<void(SceneObject* ball, SceneObject* stand)> change;
    std::function<bool(float yBefore, float yAfter)> expected;
  };
  const Case cases[] = {
      {"made dynamic", Body::Kinematic, 3,
       [](SceneObject* b, SceneObject*) { BodyOf(b).SetKinematic(false); },
       [](float before, float after) { return after < before - 0.5f; }},
      {"made kinematic", Body::Dynamic, 1,
       [](SceneObject* b, SceneObject*) { BodyOf(b).SetKinematic(true); },
       [](float before, float after) { return std::abs(after - before) < 1e-4f; }},
      {"stand made a trigger", Body::Dynamic, 1,
       [](SceneObject*, SceneObject* s) { s->Get<Collider>()->SetTrigger(true); },
       [](float before, float after) { return after < before - 0.5f; }},
      {"ball grown", Body::Dynamic, 1,
       [](SceneObject* b, SceneObject*) { b->Get<SphereCollider>()->radius = 1; },
       [](float before, float after) { return std::abs(after - before - 0.5f) < 0.05f; }},
      {"ball scaled", Body::Dynamic, 1,
       [](SceneObject* b, SceneObject*) { b->transform().SetLocalScale(Vec3(2)); },
       [](float before, float after) { return std::abs(after - before - 0.5f) < 0.05f; }},
      {"stand moved away", Body::Dynamic, 1,
       [](SceneObject*, SceneObject* s) {
         s->transform().SetPosition({20, 0, 0});
       },
       [](float before, float after) { return after < before - 0.5f; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Stage stage;
    World& w = stage.world();
    SceneObject* stand = Box(w, "stand", {0, 0, 0}, {2, 1, 2});
    SceneObject* ball = Ball(w, "ball", {0, c.startY, 0}, 0.5f, c.body);
    stage.Tick(150);  // settled, and asleep when dynamic
    float before = ball->transform().position().y;
    c.change(ball, stand);
    stage.Tick(30);
    EXPECT_TRUE(c.expected(before, ball->transform().position().y))
        << before << " → " << ball->transform().position().y;
  }
}

TEST(PhysicsWorldTest, NonPositiveMassAndSizeAreLoggedAndSurvived) {
  Stage stage;
  World& w = stage.world();
  Ground(w);
  SceneObject* odd = Box(w, "odd", {0, 1, 0}, {0, 1, 1}, Body::Dynamic);
  BodyOf(odd).mass = 0;
  stage.Tick(60);
  EXPECT_TRUE(stage.log().Has(LogLevel::Warning,
                              "physics: RigidBody on odd has a mass of zero or less; using the "
                              "smallest mass instead"));
  EXPECT_TRUE(stage.log().Has(LogLevel::Warning,
                              "physics: BoxCollider on odd has a size of zero or less; using the "
                              "smallest size instead"));
  EXPECT_GT(odd->transform().position().y, 0);  // it still lands on the floor
  EXPECT_LT(odd->transform().position().y, 1);
}

// A body moved under another one is written back after its new parent, whether a ray cast or
// the step reads the move: both keep the world velocities the simulation gives them.
// A body that comes, goes or moves to another parent over a child: a child the physics knows
// nothing of (a bullet's mesh) changes nothing, a child's collider becomes the body's part and is
// let go again, as ray casts see at once.
TEST(PhysicsWorldTest, ABodyThatComesGoesOrMovesTakesTheCollidersBelowIt) {
  for (bool partBelow : {false, true}) {
    SCOPED_TRACE(partBelow ? "a collider below" : "only a mesh below");
    Stage stage;
    World& w = stage.world();
    SceneObject* holder = Place(w, "holder", {0, 0, 10}, Body::None);
    SceneObject* shot = Ball(w, "shot", {0, 0, 0}, 0.5f, Body::Kinematic);
    SceneObject* below = partBelow ? Box(w, "below", {0, 2, 0}, {1, 1, 1}, Body::None, false, shot)
                                   : Place(w, "below", {0, 2, 0}, Body::None, shot);
    stage.Tick(2);
    PhysicsWorld& physics = Physics(w);
    RigidBody& body = BodyOf(shot);
    auto partOf = [&]() -> const RigidBody* {
      physics.Raycast({0, 0, -5}, {0, 0, 1});  // brings the physics up to date
      Collider* c = below->Get<Collider>();
      return c ? c->attachedBody() : nullptr;
    };
    const RigidBody* expected = partBelow ? &body : nullptr;
    EXPECT_EQ(partOf(), expected);

    body.SetEnabled(false);
    EXPECT_EQ(partOf(), nullptr);
    EXPECT_EQ(shot->Get<Collider>()->attachedBody(), nullptr);
    body.SetEnabled(true);
    EXPECT_EQ(partOf(), expected);
    EXPECT_EQ(shot->Get<Collider>()->attachedBody(), &body);

    shot->SetParent(holder, false);  // now at z = 10
    auto hit = physics.Raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->object().name(), "shot");
    EXPECT_NEAR(hit->distance, 9.5f, 1e-4f);
    EXPECT_EQ(partOf(), expected);
    if (!partBelow) continue;
    hit = physics.Raycast({0, 2, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->object().name(), "below");
    EXPECT_NEAR(hit->distance, 9.5f, 1e-4f);
  }
}

TEST(PhysicsWorldTest, ABodyMovedUnderAnotherIsWrittenAfterIt) {
  for (bool rayFirst : {false, true}) {
    SCOPED_TRACE(rayFirst ? "read by a ray cast" : "read by the step");
    Stage stage;
    World& w = stage.world();
    // The rider comes first, so that it would be written first as long as both are roots.
    SceneObject* rider = Box(w, "rider", {4, 0, 0}, {1, 1, 1}, Body::Dynamic);
    SceneObject* carrier = Box(w, "carrier", {0, 0, 0}, {1, 1, 1}, Body::Dynamic);
    for (SceneObject* o : {rider, carrier}) BodyOf(o).useGravity = false;
    stage.Tick(2);
    rider->SetParent(carrier, true);
    if (rayFirst) Physics(w).Raycast({0, 0, -5}, {0, 0, 1});
    BodyOf(carrier).SetVelocity({0, 2, 0});
    BodyOf(rider).SetVelocity({0, 0, 1});
    stage.Tick(30);
    float rose = carrier->transform().position().y;  // 2 m/s for the time the steps took
    ASSERT_GT(rose, 0.5f);
    Vec3 at = rider->transform().position();
    EXPECT_NEAR(at.x, 4, 1e-4f);
    EXPECT_NEAR(at.y, 0, 1e-4f);
    EXPECT_NEAR(at.z, rose / 2, 1e-4f);
  }
}

// A body asleep under a moving one stays where it sleeps: writing the mover back carries its
// subtree along, so the sleeper is written back too, where the simulation keeps it.
TEST(PhysicsWorldTest, ASleepingBodyUnderAMovingOneStaysWhereItSleeps) {
  Stage stage(StepPerFrame());
  World& w = stage.world();
  Ground(w);
  SceneObject* carrier = Place(w, "carrier", {0, 5, 0}, Body::Dynamic);
  BodyOf(carrier).useGravity = false;
  SceneObject* sleeper = Box(w, "sleeper", {3, 0.5f, 0}, {1, 1, 1}, Body::Dynamic);
  sleeper->SetParent(carrier, true);
  stage.Tick(200);  // long enough to fall asleep on the floor
  const Vec3 rest = sleeper->transform().position();
  ASSERT_NEAR(rest.y, 0.5f, 0.01f);

  BodyOf(carrier).SetVelocity({2, 0, 0});
  stage.Tick(50);

  ASSERT_GT(carrier->transform().position().x, 1.5f);
  EXPECT_NEAR(glm::length(sleeper->transform().position() - rest), 0, 1e-4f);
}

}  // namespace
}  // namespace engine
