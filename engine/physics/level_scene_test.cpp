// A level as the game builds one, from a template: ground, walls, crates, a hero body with child
// colliders moved by code, and an enemy with a ragdoll chain, stepped headless for five seconds.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/assets/component_registry.h"
#include "engine/assets/object_builder.h"
#include "engine/physics/physics_test_scene.h"
#include "engine/testing/stage.h"

namespace engine {
namespace {

using namespace physics_test;

// The ground's top is at y 0 and the walls' inner faces are at x 7.75 and -7.75. The hero runs
// towards +x along z 0 with the enemy in its way at x 4; the crates stand at z 5, out of its path.
// The bones start kinematic, with trigger colliders.
constexpr const char* kLevel = R"({
  "kind": "template", "name": "Level",
  "children": [
    {"name": "ground", "tag": "Ground", "layer": "Ground", "transform": {"position": [0, -0.5, 0]},
     "components": [{"type": "BoxCollider", "size": [30, 1, 30]}]},
    {"name": "east", "tag": "Wall", "layer": "Wall", "transform": {"position": [8, 1, 0]},
     "components": [{"type": "BoxCollider", "size": [0.5, 2, 16]}]},
    {"name": "west", "tag": "Wall", "layer": "Wall", "transform": {"position": [-8, 1, 0]},
     "components": [{"type": "BoxCollider", "size": [0.5, 2, 16]}]},
    {"name": "crate", "tag": "Box", "layer": "Box",
     "transform": {"position": [0, 1.5, 5], "rotation": [0, 20, 10]},
     "components": [{"type": "RigidBody", "mass": 2}, {"type": "BoxCollider"},
                    {"type": "EventLog"}]},
    {"name": "lower", "tag": "Box", "layer": "Box", "transform": {"position": [3, 0.5, 5]},
     "components": [{"type": "RigidBody"}, {"type": "BoxCollider"}, {"type": "EventLog"}]},
    {"name": "upper", "tag": "Box", "layer": "Box", "transform": {"position": [3, 1.6, 5]},
     "components": [{"type": "RigidBody"}, {"type": "BoxCollider"}, {"type": "EventLog"}]},
    {"name": "hero", "tag": "Player", "layer": "Player", "transform": {"position": [0, 1, 0]},
     "components": [
       {"type": "RigidBody", "freezeRotationX": true, "freezeRotationY": true,
        "freezeRotationZ": true},
       {"type": "CapsuleCollider", "radius": 0.4, "height": 2},
       {"type": "Runner"}],
     "children": [
       {"name": "shield", "tag": "Shield", "layer": "Player",
        "transform": {"position": [0, 0, 0.6]},
        "components": [{"type": "BoxCollider", "size": [1, 1, 0.1]}]},
       {"name": "attack", "tag": "Attack", "layer": "Player",
        "transform": {"position": [0.6, 0, 0]},
        "components": [{"type": "SphereCollider", "radius": 0.5, "isTrigger": true}]}]},
    {"name": "enemy", "tag": "Enemy", "layer": "Enemy", "transform": {"position": [4, 0, 0]},
     "components": [
       {"type": "RigidBody", "isKinematic": true},
       {"type": "CapsuleCollider", "radius": 0.4, "height": 2, "center": [0, 1, 0]},
       {"type": "Victim"}],
     "children": [
       {"name": "pelvis", "layer": "Ragdoll", "transform": {"position": [0, 0.8, 0]},
        "components": [
          {"type": "RigidBody", "isKinematic": true},
          {"type": "CapsuleCollider", "radius": 0.15, "height": 0.5, "center": [0, 0.25, 0],
           "isTrigger": true}],
        "children": [
          {"name": "spine", "layer": "Ragdoll", "transform": {"position": [0, 0.5, 0]},
           "components": [
             {"type": "RigidBody", "isKinematic": true},
             {"type": "CapsuleCollider", "radius": 0.15, "height": 0.5, "center": [0, 0.25, 0],
              "isTrigger": true},
             {"type": "RagdollJoint", "connectedBody": {"ref": "enemy/pelvis"},
              "swingLimit": 45, "twistLimit": 15}]}]}]}
  ]
})";

// The hero as the game drives it: velocities zeroed every frame, moved by code until a wall.
struct Runner : Component {
  // Cleared by the first contact with a wall and not set again.
  bool running = true;
  std::vector<std::string> met;  // tags of the colliders it ran into
  void OnUpdate() override {
    auto* body = object().Get<RigidBody>();
    // Zeroing all three axes also drops the speed that gravity or a contact gave the body since
    // the last update.
    body->SetVelocity({0, 0, 0});
    body->SetAngularVelocity({0, 0, 0});
    // Each update moves 15 * 0.0166667 = 0.25, less than a wall's thickness of 0.5, so the hero
    // can't step over a wall between two updates.
    if (running) transform().SetPosition(transform().position() + Vec3(15, 0, 0) * 0.0166667f);
  }
  void OnCollision(const Contact& c) override {
    met.push_back(c.other->object().tag());
    if (c.other->object().CompareTag("Wall")) running = false;
  }
};

// An enemy that falls as a ragdoll when an "Attack" trigger touches it.
struct Victim : Component {
  int deaths = 0;
  void OnTrigger(Collider& other) override {
    // The order of the two tests matters: other tags return before deaths++ runs, so only "Attack"
    // touches count. The first finds 0, leaves 1 and goes on; a second would leave 2 and fail the
    // test's check for one death.
    if (!other.object().CompareTag("Attack") || deaths++ > 0) return;
    // The attack sphere reaches 1.1 ahead of the hero and touches the enemy's capsule (from x 3.6)
    // at hero x 2.5. The hero's own capsule reaches 0.4 ahead and would touch only at 3.2, by
    // which time this collider is off.
    object().Get<Collider>()->SetEnabled(false);
    for (RigidBody* bone : object().GetInChildren<RigidBody>()) {
      // The search also yields the enemy's own body, which is left kinematic; only the pelvis and
      // spine fall.
      if (&bone->object() == &object()) continue;
      bone->SetKinematic(false);
      // A trigger blocks nothing; made solid, the bones can come to rest on the ground.
      bone->object().Get<Collider>()->SetTrigger(false);
      bone->AddForce({0, 4, 0}, ForceMode::VelocityChange);
    }
  }
};

TEST(LevelSceneTest, ALevelBehavesWhenSteppedForFiveSeconds) {
  Stage::Options options;
  options.setup = [](World& w) {
    ComponentRegistry::Of(w).Register<Runner>();
    ComponentRegistry::Of(w).Register<Victim>();
    ComponentRegistry::Of(w).Register<EventLog>();
  };
  Stage stage(options);
  World& w = stage.world();
  Asset level;
  level.kind = AssetKind::Template;
  level.path = "test/Level";
  level.json = std::make_shared<const nlohmann::json>(nlohmann::json::parse(kLevel));
  SceneObject* root = Instantiate(w, level);
  auto find = [&](const char* path) { return root->Find(path); };

  // The described fields arrived.
  EXPECT_TRUE(BodyOf(find("hero")).freezeRotationY);
  EXPECT_FLOAT_EQ(BodyOf(find("crate")).mass, 2);
  EXPECT_TRUE(find("hero/attack")->Get<SphereCollider>()->isTrigger);
  EXPECT_FLOAT_EQ(find("enemy")->Get<CapsuleCollider>()->center.y, 1);
  auto* joint = find("enemy/pelvis/spine")->Get<RagdollJoint>();
  EXPECT_EQ(joint->connectedBody.get(), find("enemy/pelvis")->Get<RigidBody>());
  EXPECT_FLOAT_EQ(joint->twistLimit, 15);

  // At 0.25 an update the hero needs about 29 of these 300 ticks to reach the wall; the rest let
  // the crates and bones settle.
  stage.Tick(5 * 60);
  EXPECT_EQ(stage.log().Count(LogLevel::Error), 0u);

  // Crates land once and rest.
  EXPECT_NEAR(find("crate")->transform().position().y, 0.5f, 0.03f);
  // The list is compared whole, so a second landing or a touch of anything else would fail.
  EXPECT_EQ(Events(find("crate")).collisions, std::vector<std::string>{"ground"});
  EXPECT_EQ(Events(find("lower")).collisions, (std::vector<std::string>{"ground", "upper"}));
  EXPECT_NEAR(find("upper")->transform().position().y, 1.5f, 0.03f);

  // The hero killed the enemy on its way and stopped at the east wall, standing.
  SceneObject* hero = find("hero");
  auto* runner = hero->Get<Runner>();
  EXPECT_FALSE(runner->running);
  // The hero's capsule and its shield each meet the wall once; the enemy's own collider, disabled
  // as the attack trigger reached it, is never met (the falling bones may be).
  auto count = [&](const char* tag) {
    return std::count(runner->met.begin(), runner->met.end(), tag);
  };
  // A capsule of height 2 centred at y 1 starts out standing on the ground, so that contact comes
  // first.
  EXPECT_EQ(runner->met.front(), "Ground");
  EXPECT_EQ(count("Wall"), 2);
  EXPECT_EQ(count("Enemy"), 0);
  // Wall centre 8, less half its thickness and the capsule's radius, is 7.35. The shield is 0.5
  // wide to each side and touches earlier, at 7.25; the tolerance covers both.
  EXPECT_NEAR(hero->transform().position().x, 8 - 0.25f - 0.4f, 0.2f);
  EXPECT_NEAR(hero->transform().position().y, 1, 0.05f);
  // A quaternion and its negative are the same rotation, hence the absolute value; 1 means the
  // hero has not turned.
  EXPECT_NEAR(std::abs(glm::dot(hero->transform().rotation(), Quat(1, 0, 0, 0))), 1, 1e-5f);

  EXPECT_EQ(find("enemy")->Get<Victim>()->deaths, 1);
  SceneObject* pelvis = find("enemy/pelvis");
  SceneObject* spine = find("enemy/pelvis/spine");
  // The spine starts at 0.8 + 0.5 = 1.3, so below 0.5 it has fallen, and above 0 the ground has
  // held it.
  EXPECT_LT(spine->transform().position().y, 0.5f);
  EXPECT_GT(spine->transform().position().y, 0);
  // The spine began at exactly this point of the pelvis; staying within 0.05 of it shows that the
  // joint held through the fall.
  EXPECT_LT(
      glm::length(spine->transform().position() - pelvis->transform().TransformPoint({0, 0.5f, 0})),
      0.05f);
}

}  // namespace
}  // namespace engine
