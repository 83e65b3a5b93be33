#include <gtest/gtest.h>

#include <functional>

#include "engine/physics/physics_test_scene.h"
#include "engine/testing/stage.h"

namespace engine {
namespace {

using namespace physics_test;
using Names = std::vector<std::string>;

struct Side {
  Body body;
  bool trigger;
};

SceneObject* Overlapping(World& w, const std::string& name, float x, Side s) {
  SceneObject* o = Box(w, name, {x, 0, 0}, {1, 1, 1}, s.body, s.trigger);
  if (s.body == Body::Dynamic) BodyOf(o).useGravity = false;
  return o;
}

// Two unit boxes that overlap from the start: which begin event, if any, each side receives.
TEST(ContactEventsTest, BeginEventsByKindOfPair) {
  enum Expect { kNone, kCollision, kTrigger };
  struct Case {
    const char* name;
    Side a, b;
    Expect expect;
    bool layersIgnored = false;
  };
  const Side staticSolid{Body::None, false}, dynamicSolid{Body::Dynamic, false},
      kinematicSolid{Body::Kinematic, false}, staticTrigger{Body::None, true},
      dynamicTrigger{Body::Dynamic, true}, kinematicTrigger{Body::Kinematic, true};
  const Case cases[] = {
      {"dynamic meets static", dynamicSolid, staticSolid, kCollision},
      {"dynamic meets dynamic", dynamicSolid, dynamicSolid, kCollision},
      {"dynamic meets kinematic", dynamicSolid, kinematicSolid, kCollision},
      {"kinematic meets static", kinematicSolid, staticSolid, kNone},
      {"kinematic meets kinematic", kinematicSolid, kinematicSolid, kNone},
      {"static trigger meets dynamic", staticTrigger, dynamicSolid, kTrigger},
      {"static trigger meets kinematic", staticTrigger, kinematicSolid, kTrigger},
      {"static trigger meets static", staticTrigger, staticSolid, kNone},
      {"kinematic trigger meets static", kinematicTrigger, staticSolid, kTrigger},
      {"dynamic trigger meets dynamic trigger", dynamicTrigger, dynamicTrigger, kTrigger},
      {"static trigger meets static trigger", staticTrigger, staticTrigger, kNone},
      {"layers that ignore each other", dynamicSolid, staticSolid, kNone, true},
      {"trigger on layers that ignore each other", kinematicTrigger, staticSolid, kNone, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Stage stage;
    World& w = stage.world();
    SceneObject* a = Overlapping(w, "a", 0, c.a);
    SceneObject* b = Overlapping(w, "b", 0.5f, c.b);
    if (c.layersIgnored) {
      int enemy = w.settings().LayerIndex("Enemy"), bullet = w.settings().LayerIndex("Bullet");
      w.settings().SetLayersCollide(enemy, bullet, false);
      a->SetLayer(enemy);
      b->SetLayer(bullet);
    }
    stage.Tick(10);
    EXPECT_EQ(Events(a).collisions, c.expect == kCollision ? Names{"b"} : Names{});
    EXPECT_EQ(Events(b).collisions, c.expect == kCollision ? Names{"a"} : Names{});
    EXPECT_EQ(Events(a).triggers, c.expect == kTrigger ? Names{"b"} : Names{});
    EXPECT_EQ(Events(b).triggers, c.expect == kTrigger ? Names{"a"} : Names{});
  }
}

// A kinematic visitor inside a trigger zone: one begin per stay, and a new one each time the
// pair is made again.
TEST(ContactEventsTest, EachBeginIsReportedOnceUntilThePairSeparates) {
  struct Case {
    const char* name;
    std::function<void(SceneObject*zone, SceneObject*visitor)> separate, rejoin;
  };
  const Case cases[] = {
      {"leave and come back",
       [](SceneObject*, SceneObject* v) {
         v->transform().SetPosition({5, 0, 0});
       },
       [](SceneObject*, SceneObject* v) {
         v->transform().SetPosition({0, 0, 0});
       }},
      {"trigger disabled and enabled",
       [](SceneObject* z, SceneObject*) { z->Get<Collider>()->SetEnabled(false); },
       [](SceneObject* z, SceneObject*) { z->Get<Collider>()->SetEnabled(true); }},
      {"visitor deactivated and reactivated",
       [](SceneObject*, SceneObject* v) { v->SetActive(false); },
       [](SceneObject*, SceneObject* v) { v->SetActive(true); }},
      {"visitor's body made dynamic and kinematic again",
       [](SceneObject*, SceneObject* v) { BodyOf(v).SetKinematic(false); },
       [](SceneObject*, SceneObject* v) { BodyOf(v).SetKinematic(true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Stage stage;
    World& w = stage.world();
    SceneObject* zone = Box(w, "zone", {0, 0, 0}, {2, 2, 2}, Body::None, true);
    SceneObject* visitor = Ball(w, "visitor", {0, 0, 0}, 0.3f, Body::Kinematic);
    stage.Tick(60);
    EXPECT_EQ(Events(zone).triggers, Names{"visitor"});
    EXPECT_EQ(Events(visitor).triggers, Names{"zone"});

    c.separate(zone, visitor);
    stage.Tick(5);
    c.rejoin(zone, visitor);
    stage.Tick(60);
    // A kinematic/dynamic switch keeps the pair overlapping and so reports nothing new.
    size_t expected = std::string(c.name).starts_with("visitor's body") ? 1 : 2;
    EXPECT_EQ(Events(zone).triggers.size(), expected);
    EXPECT_EQ(Events(visitor).triggers.size(), expected);
  }
}

TEST(ContactEventsTest, CrateDroppedOnTheGroundReportsOneContactAndNoneWhileItRests) {
  Stage stage;
  World& w = stage.world();
  SceneObject* ground = Ground(w);
  SceneObject* crate = Box(w, "crate", {0.3f, 2, -0.2f}, {1, 1, 1}, Body::Dynamic);
  crate->transform().SetEulerAngles({10, 30, 5});  // lands on a corner and settles

  stage.Tick(5 * 60);

  EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.02f);
  EXPECT_EQ(Events(crate).collisions, Names{"ground"});
  EXPECT_EQ(Events(ground).collisions, Names{"crate"});
}

// A bullet: a small trigger on a body without gravity, moved along a path by code, through a
// thin wall. A pose set on the transform is a jump and meets nothing on the way.
TEST(ContactEventsTest, BulletSizedTriggerMovedAlongAPathThroughAWallFiresAtTheWall) {
  struct Case {
    const char* name;
    float stepPerFrame;
    bool jumps;
  };
  const Case cases[] = {
      {"10 units per second at 60 frames per second", 10.0f / 60, false},
      {"a frame of a third of a second", 10.0f / 3, false},
      {"one move past the wall", 20, false},
      {"one jump past the wall", 20, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Stage stage;
    World& w = stage.world();
    SceneObject* wall = Box(w, "wall", {5, 0, 0}, {0.1f, 3, 3});
    wall->SetTag("Wall");
    SceneObject* bullet = Ball(w, "bullet", {0, 0, 0}, 0.05f, Body::Dynamic, true);
    BodyOf(bullet).useGravity = false;
    stage.Tick(1);
    for (float x = 0; x < 12 + c.stepPerFrame; x += c.stepPerFrame) {
      if (c.jumps)
        bullet->transform().SetPosition({x, 0, 0});
      else
        BodyOf(bullet).MovePosition({x, 0, 0});
      stage.Tick(1);
    }
    ASSERT_GT(bullet->transform().position().x, 12);
    Names expected = c.jumps ? Names{} : Names{"wall"};
    EXPECT_EQ(Events(bullet).triggers, expected);
    EXPECT_EQ(Events(wall).triggers, c.jumps ? Names{} : Names{"bullet"});
  }
}

// A small trigger sphere fired through two thin boxes one behind the other meets the front one
// first, whichever was registered first and however much of its way one step covers.
TEST(ContactEventsTest, ATriggerFiredThroughTwoBoxesMeetsTheFrontOneFirst) {
  const float frames[] = {1.0f / 120, 1.0f / 60, 1.0f / 50, 1.0f / 30, 0.1f};
  const float speed = 12;
  for (float frame : frames) {
    SCOPED_TRACE("a frame of " + std::to_string(frame) + " s");
    Stage stage(Stage::Options{.dt = frame});
    World& w = stage.world();
    // The back box first, so that registration order would put it first.
    SceneObject* back = Box(w, "back", {3.3f, 0, 0}, {0.06f, 2, 2});
    SceneObject* front = Box(w, "front", {3, 0, 0}, {0.06f, 2, 2});
    SceneObject* ball = Ball(w, "ball", {0, 0, 0}, 0.05f, Body::Dynamic, true);
    BodyOf(ball).useGravity = false;
    stage.Tick(1);
    for (int n = 1; ball->transform().position().x < 6; ++n) {
      BodyOf(ball).MovePosition({speed * frame * n, 0, 0});
      stage.Tick(1);
    }
    EXPECT_EQ(Events(ball).triggers, (Names{"front", "back"}));
    EXPECT_EQ(Events(front).triggers, Names{"ball"});
    EXPECT_EQ(Events(back).triggers, Names{"ball"});
  }
}

// A body that comes to overlap two trigger boxes within one step hears of the one it reached
// first along its way first, whether code or the simulation moved it.
TEST(ContactEventsTest, ABodyMeetingTwoTriggersInOneStepHearsOfThemInTheOrderItMetThem) {
  for (bool simulated : {false, true}) {
    SCOPED_TRACE(simulated ? "moved by the simulation" : "moved by code");
    Stage stage(Stage::Options{.dt = 0.02f});
    World& w = stage.world();
    SceneObject* back = Box(w, "back", {3.3f, 0, 0}, {0.06f, 2, 2}, Body::None, true);
    SceneObject* front = Box(w, "front", {3, 0, 0}, {0.06f, 2, 2}, Body::None, true);
    SceneObject* ball = Ball(w, "ball", {2.5f, 0, 0}, 0.3f, Body::Dynamic);
    BodyOf(ball).useGravity = false;
    stage.Tick(1);
    // One step from x = 2.5 to x = 3.15, where the ball overlaps both boxes, and a rest there.
    if (simulated)
      BodyOf(ball).SetVelocity({0.65f / 0.02f, 0, 0});
    else
      BodyOf(ball).MovePosition({3.15f, 0, 0});
    stage.Tick(1);
    BodyOf(ball).SetVelocity({0, 0, 0});
    stage.Tick(1);
    EXPECT_NEAR(ball->transform().position().x, 3.15f, 0.01f);
    EXPECT_EQ(Events(ball).triggers, (Names{"front", "back"}));
    EXPECT_EQ(Events(front).triggers, Names{"ball"});
    EXPECT_EQ(Events(back).triggers, Names{"ball"});
  }
}

// A zone whose handler changes the scene while the begins of one step are being delivered.
struct Reaction : Component {
  std::function<void(Reaction&, Collider&)> act;
  int heard = 0;
  void OnTrigger(Collider& other) override {
    ++heard;
    act(*this, other);
  }
};

TEST(ContactEventsTest, HandlersMayChangeTheSceneWhileEventsAreDelivered) {
  struct Case {
    const char* name;
    std::function<void(Reaction&, Collider&)> act;
    int zoneHears, eachVisitorHears;
  };
  const Case cases[] = {
      {"deactivates the visitor", [](Reaction&, Collider& o) { o.object().SetActive(false); }, 3,
       0},
      {"destroys the visitor", [](Reaction& r, Collider& o) { r.world().Destroy(&o.object()); }, 3,
       0},
      {"disables the visitor's collider", [](Reaction&, Collider& o) { o.SetEnabled(false); }, 3,
       0},
      {"makes the visitor dynamic",
       [](Reaction&, Collider& o) { BodyOf(&o.object()).SetKinematic(false); }, 3, 1},
      {"disables its own collider",
       [](Reaction& r, Collider&) { r.object().Get<Collider>()->SetEnabled(false); }, 1, 0},
      {"deactivates itself", [](Reaction& r, Collider&) { r.object().SetActive(false); }, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Stage stage;
    World& w = stage.world();
    SceneObject* zone = Box(w, "zone", {0, 0, 0}, {4, 4, 4}, Body::None, true);
    auto* reaction = zone->Add<Reaction>();
    reaction->act = c.act;
    std::vector<Ref<SceneObject>> visitors;
    for (int i = 0; i < 3; ++i)
      visitors.emplace_back(
          Ball(w, "v" + std::to_string(i), {i - 1.0f, 0, 0}, 0.3f, Body::Kinematic));

    stage.Tick(30);

    EXPECT_EQ(reaction->heard, c.zoneHears);
    for (auto& v : visitors) {
      if (!v) continue;  // destroyed
      EXPECT_EQ(static_cast<int>(Events(v.get()).triggers.size()), c.eachVisitorHears);
    }
    EXPECT_EQ(stage.log().Count(LogLevel::Error), 0u);
  }
}

}  // namespace
}  // namespace engine
