// The physics world: registration of components, the step and the delivery of its contacts.
// The updates that bring the simulation up to date with the scene are in physics_sync.cpp and
// physics_parts.cpp, ray casts and sweeps in physics_queries.cpp.
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/run_hook.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/body_proxy.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/bullet_space.h"
#include "engine/physics/collider.h"
#include "engine/physics/collider_proxy.h"
#include "engine/physics/contact.h"
#include "engine/physics/contact_tracker.h"
#include "engine/physics/joint_proxy.h"
#include "engine/physics/ragdoll_joint.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/step_paths.h"

namespace engine {

// One side of a begun pair.
struct PhysicsWorld::Delivery {
  Ref<Collider> self, other;
  uint64_t selfId, otherId;
  bool trigger;
  Contact contact;
};

bool PhysicsWorld::Live(const Collider& c, uint64_t id) {
  return c.proxy_ && c.proxy_->id == id && c.isActiveAndEnabled();
}

// To every component of the receiving collider's object, then of its body's object.
void PhysicsWorld::Deliver(const Delivery& d) {
  Collider* self = d.self.get();
  Collider* other = d.other.get();
  if (!self || !other || !Live(*self, d.selfId) || !Live(*other, d.otherId)) return;
  SceneObject* targets[2] = {&self->object(), nullptr};
  if (RigidBody* body = self->attachedBody(); body && &body->object() != &self->object())
    targets[1] = &body->object();
  std::vector<Ref<Component>>& receivers = receivers_;
  receivers.clear();
  for (SceneObject* o : targets)
    if (o)
      for (auto& c : o->components()) receivers.emplace_back(c.get());
  Contact contact = d.contact;
  contact.self = self;
  contact.other = other;
  contact.otherBody = other->attachedBody();
  for (auto& ref : receivers) {
    Component* c = ref.get();
    if (!d.self || !d.other) return;  // a handler unloaded the scene
    if (!c || !c->isActiveAndEnabled()) continue;
    if (d.trigger)
      RunHook(*c, "OnTrigger", [&] { c->OnTrigger(*other); });
    else
      RunHook(*c, "OnCollision", [&] { c->OnCollision(contact); });
  }
}

PhysicsWorld::PhysicsWorld(World& world)
    : world_(world),
      space_(std::make_unique<BulletSpace>()),
      tracker_(std::make_unique<ContactTracker>()) {}

PhysicsWorld::~PhysicsWorld() {
  // Kept proxies of destroyed components have let go of them already.
  for (auto& j : joints_) {
    if (j->forgotten()) continue;
    j->Destroy(*space_);
    (!j->registered() ? j->component.kept_ : j->component.proxy_) = nullptr;
  }
  for (auto& c : colliders_) {
    if (c->object) space_->Forget(*c->object);
    if (c->forgotten()) continue;
    if (!c->registered()) {
      c->collider.kept_ = nullptr;
      continue;
    }
    c->collider.proxy_ = nullptr;
    c->collider.object().Unwatch();
  }
  for (auto& b : bodies_) {
    space_->Forget(*b->rigid);
    if (b->forgotten()) continue;
    if (!b->registered()) {
      b->component.kept_ = nullptr;
      continue;
    }
    b->component.proxy_ = nullptr;
    b->component.object().Unwatch();
  }
  space_->FlushForgotten();  // all at once, in one walk over Bullet's pairs
  // Compounds refer to the colliders' shapes: bodies go first.
  joints_.clear();
  bodies_.clear();
  colliders_.clear();
}

size_t PhysicsWorld::bodyCount() const {
  return std::count_if(bodies_.begin(), bodies_.end(), [](auto& b) { return b->registered(); });
}

size_t PhysicsWorld::colliderCount() const {
  return std::count_if(colliders_.begin(), colliders_.end(),
                       [](auto& c) { return c->registered(); });
}

size_t PhysicsWorld::followerCount() { return followers_.Members().size(); }

void PhysicsWorld::NoteSettingsChanged(RigidBody& body) {
  if (body.proxy_) Wake(*body.proxy_);
}

void PhysicsWorld::NoteSettingsChanged(Collider& collider) {
  if (collider.proxy_ && collider.proxy_->body) Wake(*collider.proxy_->body);
}

PhysicsWorld& PhysicsWorld::Of(World& world) {
  if (auto* physics = world.System<PhysicsWorld>()) return *physics;
  return *world.Install(std::make_unique<PhysicsWorld>(world));
}

// Registration --------------------------------------------------------------------------------

void PhysicsWorld::Add(RigidBody& body) {
  if (body.proxy_) return;
  if (BodyProxy* kept = body.kept_) {
    // Back in its place in the list, with a new registration.
    body.kept_ = nullptr;
    kept->life = ProxyLife::kRegistered;
    kept->Renew(nextId_++);
    body.proxy_ = kept;
  } else {
    auto proxy = std::make_unique<BodyProxy>(body, nextId_++, clock_);
    body.proxy_ = proxy.get();
    bodies_.push_back(std::move(proxy));
  }
  body.object().Watch(*this);
  // A body with nothing of the physics below it (a bullet and the mesh it carries) changes no
  // other body's or collider's place in the tree: it is placed on its own at the next update.
  // Otherwise the whole tree is read again.
  newBodies_.push_back(body.proxy_);
  if (body.object().WatchedBelow()) treeDirty_ = true;
}

void PhysicsWorld::Remove(RigidBody& body) {
  BodyProxy* b = body.proxy_;
  if (!b) return;
  Wake(*b);
  b->SettleVelocity();  // the component keeps the velocity it had
  DropJointsOf(*b);
  if (BulletSpace::Contains(*b->rigid)) space_->Remove(*b->rigid);
  // Its colliders look for their new place (an ancestor's body, or none) at the next update.
  while (!b->solids.empty()) {
    NoteNewCollider(*b->solids.front());
    Unplace(*b->solids.front());
  }
  while (!b->triggers.empty()) {
    NoteNewCollider(*b->triggers.front());
    Unplace(*b->triggers.front());
  }
  // Bodies below look for their new parent body at the next update (until then they point at
  // this proxy, which stays, kept).
  if (body.object().WatchedBelow()) treeDirty_ = true;
  // In constant time, so that removing many (a level unloaded) is linear: the lists of new and
  // changed ones skip kept proxies.
  writeOrder_.Erase(b);
  body.proxy_ = nullptr;
  body.object().Unwatch();
  // Kept with its Bullet body, which lets go of its parts' shapes, for the next enable.
  b->RebuildShape();
  body.kept_ = b;
  b->life = ProxyLife::kKept;
}

void PhysicsWorld::Forget(RigidBody& body) {
  BodyProxy* b = body.kept_;
  if (!b) return;
  space_->Forget(*b->rigid);
  body.kept_ = nullptr;
  b->life = ProxyLife::kForgotten;  // dropped from the list at the next update
  dropForgotten_ = true;
}

void PhysicsWorld::Add(Collider& collider) {
  if (collider.proxy_) return;
  if (ColliderProxy* kept = collider.kept_) {
    collider.kept_ = nullptr;
    kept->life = ProxyLife::kRegistered;
    kept->Renew(nextId_++);
    if (kept->ShapeChanged(true)) {
      auto old = kept->RebuildShape();
      if (kept->object) {
        kept->object->setCollisionShape(kept->shape.get());
        space_->RenewPairs(*kept->object);
      }
    }
    collider.proxy_ = kept;
  } else {
    auto proxy = std::make_unique<ColliderProxy>(collider, nextId_++);
    proxy->RebuildShape();
    collider.proxy_ = proxy.get();
    colliders_.push_back(std::move(proxy));
  }
  collider.object().Watch(*this);
  NoteNewCollider(*collider.proxy_);
}

void PhysicsWorld::NoteNewCollider(ColliderProxy& c) {
  newColliders_.push_back(&c);
  seenColliders_.Insert(&c);
}

void PhysicsWorld::Remove(Collider& collider) {
  ColliderProxy* c = collider.proxy_;
  if (!c) return;
  BodyProxy* body = c->trigger ? nullptr : c->body;
  Unplace(*c);
  // The body's compound still holds this collider's shape: rebuild it before the shape goes.
  if (body) Reinsert(*body, 0);
  seenColliders_.Erase(c);
  collider.proxy_ = nullptr;
  collider.object().Unwatch();
  collider.kept_ = c;
  c->life = ProxyLife::kKept;
}

void PhysicsWorld::Forget(Collider& collider) {
  ColliderProxy* c = collider.kept_;
  if (!c) return;
  if (c->object) space_->Forget(*c->object);
  collider.kept_ = nullptr;
  c->life = ProxyLife::kForgotten;
  dropForgotten_ = true;
}

void PhysicsWorld::Add(RagdollJoint& joint) {
  if (joint.proxy_) return;
  if (JointProxy* kept = joint.kept_) {
    joint.kept_ = nullptr;
    kept->life = ProxyLife::kRegistered;
    kept->id = nextId_++;
    joint.proxy_ = kept;
  } else {
    auto proxy = std::make_unique<JointProxy>(joint, nextId_++);
    joint.proxy_ = proxy.get();
    joints_.push_back(std::move(proxy));
  }
  seenJoints_.Insert(joint.proxy_);
}

void PhysicsWorld::Remove(RagdollJoint& joint) {
  JointProxy* j = joint.proxy_;
  if (!j) return;
  j->Destroy(*space_);
  seenJoints_.Erase(j);
  joint.proxy_ = nullptr;
  joint.kept_ = j;  // keeps its rest pose and its constraint's room
  j->life = ProxyLife::kKept;
}

void PhysicsWorld::Forget(RagdollJoint& joint) {
  if (JointProxy* j = joint.kept_) {
    joint.kept_ = nullptr;
    j->life = ProxyLife::kForgotten;
    dropForgotten_ = true;
  }
}

void PhysicsWorld::DropJointsOf(BodyProxy& body) {
  while (!body.joints.empty()) body.joints.back()->Destroy(*space_);  // each takes itself off
}

// The step ----------------------------------------------------------------------------------

void PhysicsWorld::FixedStep(World&, float dt) {
  SyncFromScene(dt);
  BeginPaths(seenColliders_.Members(), writeOrder_.Members());
  space_->Step(dt);
  ++clock_.steps;
  clock_.dt = dt;
  WriteBack();
  StartFollowing();
  FindBegins();
  DeliverBegins(begun_);
}

void PhysicsWorld::FindBegins() {
  std::vector<TouchingPair>& found = found_;
  found.clear();
  space_->CollectTouching(found);
  SweepAlongPaths(seenColliders_.Members(), *space_, found);
  // Flags may have changed since Bullet made its pairs; the rule is the one of this moment.
  std::erase_if(found, [](const TouchingPair& p) { return !MayTouch(p.a->side(), p.b->side()); });
  const std::vector<TouchingPair>& begun = tracker_->Update(found);
  begun_.assign(begun.begin(), begun.end());
  OrderByImpact(begun_, timed_);
}

void PhysicsWorld::WriteBack() {
  for (BodyProxy* b : writeOrder_.Members()) {
    b->written = false;
    RigidBody& rb = b->component;
    rb.pendingForce_ = Vec3(0);
    // A parked kinematic body (one that follows its transform unseen) keeps the poses Bullet
    // works out its velocity from; the velocity is worked out, and copied, when asked for.
    if (!b->colliding && BulletSpace::Parked(*b->rigid)) b->OweKinematicVelocity(clock_.dt);
    if (b->VelocityOwed()) {
      b->OweVelocityCopy();
      continue;
    }
    bool followsUnseen = !b->colliding && BulletSpace::Parked(*b->rigid);
    if (!BulletSpace::Contains(*b->rigid) && !followsUnseen) continue;
    b->ForgiveVelocityCopy();
    rb.velocity_ = ToVec3(b->rigid->getLinearVelocity());
    rb.angularVelocity_ = ToVec3(b->rigid->getAngularVelocity());
    if (b->kinematic) continue;
    // A sleeping body has not moved, unless the body it hangs under has.
    if (!b->rigid->isActive() && !(b->parentBody && b->parentBody->written)) continue;
    Vec3 position;
    Quat rotation;
    b->ObjectPoseFromBody(position, rotation);
    // The body, and solid parts on its object, are up to date with the pose written: where the
    // object holds nothing else of the physics, the write is no change for a ray cast to hand
    // over (and a change after it is noted anew). Objects below are told as ever.
    SceneObject& object = rb.object();
    bool quiet = rb.colliding_ && OnlySolidPartsOn(object, *b);
    if (quiet) quietlyWritten_ = &object;
    rb.transform().SetPositionAndRotation(position, rotation);
    quietlyWritten_ = nullptr;
    if (quiet) object.ClearChangeNote();
    b->written = true;
    // Writing moved the body's subtree; only later changes count as moves by code. Kinematic
    // bodies below keep the change, and follow it at the next step.
    b->stamp = rb.transform().changeStamp();
    for (ColliderProxy* c : b->solids) c->stamp = c->collider.transform().changeStamp();
    for (ColliderProxy* c : b->triggers) c->stamp = c->collider.transform().changeStamp();
  }
}

void PhysicsWorld::DeliverBegins(const std::vector<TouchingPair>& begun) {
  // Handlers may disable, deactivate or destroy anything: hold only checked references.
  std::vector<Delivery>& sides = deliveries_;
  sides.clear();
  for (const TouchingPair& p : begun) {
    bool trigger = p.a->trigger || p.b->trigger;
    Contact contact;
    contact.point = p.point;
    contact.separation = p.separation;
    contact.normal = p.normal;
    sides.push_back({&p.a->collider, &p.b->collider, p.a->id, p.b->id, trigger, contact});
    contact.normal = -p.normal;
    sides.push_back({&p.b->collider, &p.a->collider, p.b->id, p.a->id, trigger, contact});
  }
  for (const Delivery& d : sides) Deliver(d);
  sides.clear();  // the buffers keep their room, not the references
  receivers_.clear();
}

}  // namespace engine
