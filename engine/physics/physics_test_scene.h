/*
 * Builds named objects in a World and gives each an EventLog, so that a test can step the world
 * and then read what touched what. Box and Ball go through Place for the position and optional
 * body, then add their collider; Ground is a Box without a body. A begun pair is reported to both
 * sides, and also to the body's object when the collider sits on a child, so one touch can show in
 * several logs.
 */
#pragma once
// Small scenes for the physics tests: objects with a body and a collider in one call, and a
// component that records the events its object receives.

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/physics.h"

namespace engine::physics_test {

enum class Body { None, Dynamic, Kinematic };

struct EventLog : Component {
  std::vector<std::string> collisions;  // the other collider's object, one entry per event
  std::vector<std::string> triggers;
  // Filled in the same call as collisions, so equal indexes describe the same event.
  std::vector<Contact> contacts;
  void OnCollision(const Contact& c) override {
    collisions.push_back(c.other->object().name());
    contacts.push_back(c);
  }
  void OnTrigger(Collider& other) override { triggers.push_back(other.object().name()); }
};

// The position is local: with a parent it is an offset from that parent.
inline SceneObject* Place(World& w, const std::string& name, const Vec3& position, Body body,
                          SceneObject* parent = nullptr) {
  SceneObject* o = w.CreateObject(name, parent);
  o->transform().SetLocalPosition(position);
  if (body != Body::None) {
    auto* rb = o->Add<RigidBody>();
    rb->isKinematic = body == Body::Kinematic;
  }
  o->Add<EventLog>();
  return o;
}

inline SceneObject* Box(World& w, const std::string& name, const Vec3& position, const Vec3& size,
                        Body body = Body::None, bool trigger = false,
                        SceneObject* parent = nullptr) {
  SceneObject* o = Place(w, name, position, body, parent);
  auto* box = o->Add<BoxCollider>();
  box->size = size;
  box->isTrigger = trigger;
  return o;
}

inline SceneObject* Ball(World& w, const std::string& name, const Vec3& position, float radius,
                         Body body = Body::None, bool trigger = false,
                         SceneObject* parent = nullptr) {
  SceneObject* o = Place(w, name, position, body, parent);
  auto* sphere = o->Add<SphereCollider>();
  sphere->radius = radius;
  sphere->isTrigger = trigger;
  return o;
}

// A floor whose top is at y = 0.
inline SceneObject* Ground(World& w, float size = 40) {
  // One unit high and centred at -0.5, so the top is at -0.5 + 0.5 = 0.
  SceneObject* g = Box(w, "ground", {0, -0.5f, 0}, {size, 1, size});
  g->SetTag("Ground");
  g->SetLayer(w.settings().LayerIndex("Ground"));
  return g;
}

inline EventLog& Events(SceneObject* o) { return *o->Get<EventLog>(); }
// The object must have been made with Body::Dynamic or Body::Kinematic, since the result of Get is
// dereferenced unchecked.
inline RigidBody& BodyOf(SceneObject* o) { return *o->Get<RigidBody>(); }
// Installs a PhysicsWorld if the world has none yet.
inline PhysicsWorld& Physics(World& w) { return PhysicsWorld::Of(w); }

}  // namespace engine::physics_test
