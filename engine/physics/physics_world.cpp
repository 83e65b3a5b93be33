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
namespace {

int Depth(const SceneObject& o) {
  int d = 0;
  for (const SceneObject* p = o.parent(); p; p = p->parent()) ++d;
  return d;
}

template <typename T>
void EraseOne(std::vector<T*>& list, T* item) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end()) list.erase(it);
}

// Drops the proxies of destroyed components; the others keep their order.
template <typename T>
void DropForgotten(std::vector<std::unique_ptr<T>>& list) {
  std::erase_if(list, [](const std::unique_ptr<T>& p) { return p->forgotten; });
}

}  // namespace

// Parents before children; within a depth, in the order of first registration.
bool PhysicsWorld::WriteOrder::operator()(const BodyProxy* x, const BodyProxy* y) const {
  return x->depth != y->depth ? x->depth < y->depth : x->seq < y->seq;
}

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
  // Parked proxies of destroyed components have let go of them already.
  for (auto& j : joints_) {
    if (j->forgotten) continue;
    j->Destroy(*space_);
    (j->parked ? j->component.parked_ : j->component.proxy_) = nullptr;
  }
  for (auto& c : colliders_) {
    if (c->object) space_->Forget(*c->object);
    if (c->forgotten) continue;
    if (c->parked) {
      c->collider.parked_ = nullptr;
      continue;
    }
    c->collider.proxy_ = nullptr;
    c->collider.object().Unwatch();
  }
  for (auto& b : bodies_) {
    space_->Forget(*b->rigid);
    if (b->forgotten) continue;
    if (b->parked) {
      b->component.parked_ = nullptr;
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
  return std::count_if(bodies_.begin(), bodies_.end(), [](auto& b) { return !b->parked; });
}

size_t PhysicsWorld::colliderCount() const {
  return std::count_if(colliders_.begin(), colliders_.end(), [](auto& c) { return !c->parked; });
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
  if (BodyProxy* parked = body.parked_) {
    // Back in its place in the list, with a new registration.
    body.parked_ = nullptr;
    parked->parked = false;
    parked->Renew(nextId_++);
    body.proxy_ = parked;
  } else {
    auto proxy = std::make_unique<BodyProxy>(body, nextId_++, clock_);
    body.proxy_ = proxy.get();
    bodies_.push_back(std::move(proxy));
  }
  body.object().Watch(*this);
  // A body on an object without children changes no other body's place in the tree: it is
  // placed on its own at the next update. Otherwise the whole tree is read again.
  newBodies_.push_back(body.proxy_);
  if (body.object().childCount() > 0) treeDirty_ = true;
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
  // this proxy, which stays, parked). Only an object with children has bodies below.
  if (body.object().childCount() > 0) treeDirty_ = true;
  // In constant time, so that removing many (a level unloaded) is linear: the lists of new and
  // changed ones skip parked proxies.
  writeOrder_.Erase(b);
  body.proxy_ = nullptr;
  body.object().Unwatch();
  // Parked with its Bullet body, which lets go of its parts' shapes, for the next enable.
  b->RebuildShape();
  body.parked_ = b;
  b->parked = true;
}

void PhysicsWorld::Forget(RigidBody& body) {
  BodyProxy* b = body.parked_;
  if (!b) return;
  space_->Forget(*b->rigid);
  body.parked_ = nullptr;
  b->forgotten = true;  // dropped from the list at the next update
  dropForgotten_ = true;
}

void PhysicsWorld::Add(Collider& collider) {
  if (collider.proxy_) return;
  if (ColliderProxy* parked = collider.parked_) {
    collider.parked_ = nullptr;
    parked->parked = false;
    parked->Renew(nextId_++);
    if (parked->ShapeChanged(true)) {
      auto old = parked->RebuildShape();
      if (parked->object) {
        parked->object->setCollisionShape(parked->shape.get());
        space_->RenewPairs(*parked->object);
      }
    }
    collider.proxy_ = parked;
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
  collider.parked_ = c;
  c->parked = true;
}

void PhysicsWorld::Forget(Collider& collider) {
  ColliderProxy* c = collider.parked_;
  if (!c) return;
  if (c->object) space_->Forget(*c->object);
  collider.parked_ = nullptr;
  c->forgotten = true;
  dropForgotten_ = true;
}

void PhysicsWorld::Add(RagdollJoint& joint) {
  if (joint.proxy_) return;
  if (JointProxy* parked = joint.parked_) {
    joint.parked_ = nullptr;
    parked->parked = false;
    parked->id = nextId_++;
    joint.proxy_ = parked;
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
  joint.parked_ = j;  // keeps its rest pose and its constraint's room
  j->parked = true;
}

void PhysicsWorld::Forget(RagdollJoint& joint) {
  if (JointProxy* j = joint.parked_) {
    joint.parked_ = nullptr;
    j->forgotten = true;
    dropForgotten_ = true;
  }
}

void PhysicsWorld::DropJointsOf(BodyProxy& body) {
  while (!body.joints.empty()) body.joints.back()->Destroy(*space_);  // each takes itself off
}

// Scene → simulation ---------------------------------------------------------------------------

void PhysicsWorld::SyncFromScene(float dt) {
  ForgetChanged();
  RefreshLayerRows();
  DropForgottenProxies();
  for (BodyProxy* b : writeOrder_.Members()) NoteBodyMove(*b);
  // Once each (a body taken away and back since the last update is listed twice).
  std::sort(newBodies_.begin(), newBodies_.end());
  newBodies_.erase(std::unique(newBodies_.begin(), newBodies_.end()), newBodies_.end());
  for (BodyProxy* b : newBodies_)
    if (!b->parked && !writeOrder_.Has(*b)) NoteBodyMove(*b);
  if (treeDirty_)
    RefreshBodyTree();
  else
    PlaceNewBodies();
  newBodies_.clear();
  newColliders_.clear();  // every collider that may have changed is looked at below
  if (treeDirty_) {
    // Parts may belong to other bodies now, the followers' too: every collider, in the order of
    // first registration (the order of seenColliders_).
    allColliders_.clear();
    for (auto& c : colliders_) allColliders_.push_back(c.get());
  }
  HandOver(dt, false);
  if (dt > 0) FollowTransforms();  // last: nothing else may wake a follower in this update
}

// The one way the scene reaches Bullet: the colliders, then the bodies (and, in a step, the
// joints), then the colliders' own objects, each kind in the order of the step's lists (bodies
// by WriteOrder, colliders by first registration). A full update passes the lists themselves;
// the update before a ray cast passes the changed members (changedBodies_, changedColliders_)
// with `widen`, which adds what the changes reach as it goes (a changed part's body, a changed
// body's triggers) and sorts each kind by the lists' own order before it is handed over. So both
// hand Bullet the same objects in the same order, and the step after them comes out the same.
void PhysicsWorld::HandOver(float dt, bool widen) {
  if (widen) std::sort(changedColliders_.begin(), changedColliders_.end(), BySeq{});
  const std::vector<ColliderProxy*>& colliders =
      widen ? changedColliders_ : treeDirty_ ? allColliders_ : seenColliders_.Members();
  for (ColliderProxy* c : colliders) {
    if (c->parked) continue;
    SyncCollider(*c);
    if (widen && QueueBody(c->body)) NoteBodyMove(*c->body);
  }
  if (!widen) treeDirty_ = false;  // read again before a full update; a partial one leaves it
  if (widen) std::sort(changedBodies_.begin(), changedBodies_.end(), WriteOrder{});
  // Read after the colliders, which may have woken bodies into the list.
  for (BodyProxy* b : widen ? changedBodies_ : writeOrder_.Members()) {
    SyncBody(*b, dt);
    if (widen)
      for (ColliderProxy* c : b->triggers) QueueCollider(c);  // triggers follow their body
  }
  if (dt > 0) SyncJoints();
  if (widen) std::sort(changedColliders_.begin(), changedColliders_.end(), BySeq{});
  for (ColliderProxy* c : widen ? changedColliders_ : seenColliders_.Members())
    if (!c->parked) PlaceOwnObject(*c);
}

bool PhysicsWorld::QueueBody(BodyProxy* b) {
  if (!b || b->queued) return false;
  b->queued = true;
  changedBodies_.push_back(b);
  return true;
}

void PhysicsWorld::QueueCollider(ColliderProxy* c) {
  if (c->queued) return;
  c->queued = true;
  changedColliders_.push_back(c);
}

// Bodies parked in this step that nothing changes become followers, with their parts and the
// joints between two of them.
void PhysicsWorld::StartFollowing() {
  size_t kept = 0;
  for (BodyProxy* b : mayFollow_) {
    if (!b->CanFollow()) continue;
    b->StartFollowing();
    followers_.Insert(b);
    writeOrder_.Erase(b);
    for (ColliderProxy* c : b->solids) seenColliders_.Erase(c);
    for (ColliderProxy* c : b->triggers) seenColliders_.Erase(c);
    mayFollow_[kept++] = b;
  }
  for (size_t i = 0; i < kept; ++i)
    for (JointProxy* j : mayFollow_[i]->joints)
      if (j->bodyB() && j->bodyA()->following() && j->bodyB()->following() &&
          j->BuiltBetweenUnseen())
        seenJoints_.Erase(j);
  mayFollow_.clear();
}

// Their poses for the step to come, where their transforms changed.
void PhysicsWorld::FollowTransforms() {
  // Bound by memory, not by work: each follower's state, then its transform and the pose it
  // writes, are fetched ahead of use.
  const std::vector<BodyProxy*>& followers = followers_.Members();
  constexpr size_t kAhead = 8;
  for (size_t i = 0; i < followers.size(); ++i) {
    if (i + 2 * kAhead < followers.size())
      __builtin_prefetch(followers[i + 2 * kAhead]->followHead());
    if (i + kAhead < followers.size()) followers[i + kAhead]->PrefetchFollowed();
    // A new parent: its place in the tree is read again at the next update.
    if (followers[i]->FollowIfChanged()) treeDirty_ = true;
  }
}

void PhysicsWorld::Wake(BodyProxy& b) {
  if (!b.following()) return;
  b.StopFollowing();
  followers_.Erase(&b);
  writeOrder_.Insert(&b);
  for (ColliderProxy* c : b.solids) seenColliders_.Insert(c);
  for (ColliderProxy* c : b.triggers) seenColliders_.Insert(c);
  for (JointProxy* j : b.joints) seenJoints_.Insert(j);
}

void PhysicsWorld::WakeAll() {
  for (BodyProxy* b : followers_.Members()) Wake(*b);  // each only marked to leave
}

void PhysicsWorld::NoteBodyMove(BodyProxy& b) {
  b.teleported = false;
  unsigned stamp = b.component.transform().changeStamp();
  b.moved = stamp != b.stamp;
  b.stamp = stamp;
  if (b.moved) b.NoteCodeMove(stamp);
  if (b.moved && b.parentObject != b.component.object().parent()) ReadNewPlace(b);
}

void PhysicsWorld::ReadNewPlace(BodyProxy& b) {
  const SceneObject& o = b.component.object();
  if (treeDirty_ || b.parked || o.childCount() > 0) {
    treeDirty_ = true;
    return;
  }
  // What RefreshBodyTree would find for it; the write order sorts it in again.
  b.parentBody = FindBodyFor(o.parent());
  b.parentObject = o.parent();
  b.depth = Depth(o);
  if (writeOrder_.Has(b)) {
    writeOrder_.Erase(&b);
    writeOrder_.Insert(&b);
  }
}

void PhysicsWorld::ObjectChanged(SceneObject& object) { changed_.emplace_back(&object); }

// The object of a body that collides with nothing keeps its change note, so that it tells of no
// further change (ray casts cannot see it) until SetColliding clears it.
bool PhysicsWorld::Unseen(const SceneObject& o) {
  const RigidBody* body = o.Get<RigidBody>();
  return body && body->proxy_ && !body->colliding_;
}

void PhysicsWorld::ForgetChanged() {
  for (auto& ref : changed_)
    if (SceneObject* o = ref.get(); o && !Unseen(*o)) o->ClearChangeNote();
  changed_.clear();
}

void PhysicsWorld::SyncChanged() {
  for (auto& ref : changed_) {
    SceneObject* o = ref.get();
    if (!o) continue;
    if (RigidBody* body = o->Get<RigidBody>();
        body && body->proxy_ && body->proxy_->parentObject != o->parent())
      ReadNewPlace(*body->proxy_);
  }
  if (treeDirty_ || LayerRowsChanged()) {
    SyncFromScene(0);
    return;
  }
  // The full update filtered to the noted objects' bodies and colliders, the bodies those
  // colliders belong to, and what was registered since.
  changedBodies_.clear();
  changedColliders_.clear();
  for (auto& ref : changed_) {
    SceneObject* o = ref.get();
    if (!o || Unseen(*o)) continue;
    o->ClearChangeNote();
    for (auto& component : o->components()) {
      if (auto* body = dynamic_cast<RigidBody*>(component.get()); body && body->proxy_)
        QueueBody(body->proxy_);
      if (auto* collider = dynamic_cast<Collider*>(component.get()); collider && collider->proxy_) {
        QueueCollider(collider->proxy_);
        QueueBody(collider->proxy_->body);
      }
    }
  }
  changed_.clear();
  for (BodyProxy* b : newBodies_)
    if (!b->parked) QueueBody(b);
  PlaceNewBodies();
  newBodies_.clear();
  for (ColliderProxy* c : newColliders_) {
    if (c->parked) continue;
    QueueCollider(c);
    QueueBody(c->body);
  }
  newColliders_.clear();
  for (BodyProxy* b : changedBodies_) NoteBodyMove(*b);
  HandOver(0, true);
  for (ColliderProxy* c : changedColliders_) c->queued = false;
  for (BodyProxy* b : changedBodies_) b->queued = false;
  changedBodies_.clear();
  changedColliders_.clear();
}

static_assert(Settings::kLayerCount == 32);

bool PhysicsWorld::LayerRowsChanged() const {
  return world_.settings().collisionRows() != layerRows_;
}

void PhysicsWorld::RefreshLayerRows() {
  if (!LayerRowsChanged()) return;
  // Parts of compounds are filtered only as their pairs form: a new matrix renews every pair.
  WakeAll();
  for (auto& b : bodies_) b->needsReinsert = true;  // parked ones too: applied when taken again
  layerRows_ = world_.settings().collisionRows();
}

void PhysicsWorld::PlaceNewBodies() {
  for (BodyProxy* b : newBodies_) {
    if (b->parked || writeOrder_.Has(*b)) continue;  // gone again, or listed twice
    const SceneObject& o = b->component.object();
    b->parentBody = FindBodyFor(o.parent());
    b->parentObject = o.parent();
    b->depth = Depth(o);
    // Where a full refresh would put it: after every body as deep or shallower.
    writeOrder_.Insert(b);
    // Colliders already on its object become its parts.
    for (auto& component : o.components())
      if (auto* collider = dynamic_cast<Collider*>(component.get()); collider && collider->proxy_) {
        collider->proxy_->needsPlacing = true;
        NoteNewCollider(*collider->proxy_);
      }
  }
}

void PhysicsWorld::RefreshBodyTree() {
  writeOrder_.Clear();
  for (auto& b : bodies_) {
    if (b->parked) continue;
    const SceneObject& o = b->component.object();
    b->parentBody = FindBodyFor(o.parent());
    b->parentObject = o.parent();
    b->depth = Depth(o);
    if (!b->following()) writeOrder_.Insert(b.get());  // sorted as it is read, without a buffer
  }
}

void PhysicsWorld::DropForgottenProxies() {
  if (!dropForgotten_) return;
  dropForgotten_ = false;
  space_->FlushForgotten();
  // No list may point at what goes.
  writeOrder_.Members();
  seenColliders_.Members();
  seenJoints_.Members();
  followers_.Members();
  std::erase_if(newBodies_, [](const BodyProxy* b) { return b->forgotten; });
  std::erase_if(newColliders_, [](const ColliderProxy* c) { return c->forgotten; });
  DropForgotten(joints_);
  DropForgotten(bodies_);  // before the colliders: compounds refer to their shapes
  DropForgotten(colliders_);
}

BodyProxy* PhysicsWorld::FindBodyFor(const SceneObject* object) const {
  for (const SceneObject* o = object; o; o = o->parent())
    for (auto& c : o->components())
      if (auto* body = dynamic_cast<RigidBody*>(c.get()); body && body->proxy_) return body->proxy_;
  return nullptr;
}

// A part of a body that collides with nothing, staying what it is: looked at again once the
// body collides (its stamp, kept from before, then tells that it moved).
bool PhysicsWorld::Unseen(const ColliderProxy& c) {
  return c.body && !c.body->component.colliding_ && !c.needsPlacing &&
         c.collider.isTrigger == c.trigger;
}

void PhysicsWorld::SyncCollider(ColliderProxy& c) {
  if (!treeDirty_ && Unseen(c)) return;
  Collider& collider = c.collider;
  const SceneObject& object = collider.object();
  unsigned stamp = collider.transform().changeStamp();
  bool moved = c.moved = stamp != c.stamp;
  c.stamp = stamp;
  int layer = object.layer();
  if (layer != c.layer && !c.trigger && c.body) c.body->needsReinsert = true;
  c.layer = layer;
  c.collidesWith = layerRows_[layer];

  bool placedNow = false;
  if (treeDirty_ || c.needsPlacing || moved || collider.isTrigger != c.trigger) {
    BodyProxy* body = FindBodyFor(&object);
    if (c.needsPlacing || body != c.body || collider.isTrigger != c.trigger) {
      SetMembership(c, body, collider.isTrigger);
      placedNow = true;
    }
  }
  SyncColliderShape(c, moved);
  if (!c.body || placedNow || !moved) return;
  // A part moved relative to its body (animation, or code moving a child object).
  const Transform& t = c.body->component.transform();
  Vec3 before = c.localPosition;
  Quat turnedBefore = c.localRotation;
  c.MeasureLocal(t.position(), t.rotation());
  bool shifted = glm::length(c.localPosition - before) > 1e-6f ||
                 std::abs(glm::dot(c.localRotation, turnedBefore)) < 1 - 1e-7f;
  if (!shifted || c.trigger || c.body->shapeDirty) return;
  if (!c.body->single) {
    c.body->compound->updateChildTransform(c.childIndex, c.body->ChildPose(c));
    space_->Moved(*c.body->rigid);  // its bounds grew or shrank with the part, asleep or not
  } else
    c.body->shapeDirty = true;  // the body is centred on this collider
}

void PhysicsWorld::SyncColliderShape(ColliderProxy& c, bool moved) {
  if (!c.ShapeChanged(moved)) return;
  bool inWorld = c.objectInUse;
  if (inWorld) space_->Remove(*c.object);
  auto old = c.RebuildShape();
  if (c.object) {
    c.object->setCollisionShape(c.shape.get());
    space_->RenewPairs(*c.object);
    if (inWorld) space_->Add(*c.object);
  }
  if (c.body) {  // the centre may have moved
    const Transform& t = c.body->component.transform();
    c.MeasureLocal(t.position(), t.rotation());
  }
  if (c.body && !c.trigger) {
    c.body->shapeDirty = true;
    Reinsert(*c.body, 0);  // before the old shape goes
  }
}

void PhysicsWorld::Unplace(ColliderProxy& c) {
  if (c.objectInUse) space_->Remove(*c.object);  // parked, kept for reuse
  c.objectInUse = false;
  if (c.body) {
    Wake(*c.body);
    EraseOne(c.trigger ? c.body->triggers : c.body->solids, &c);
    if (!c.trigger) c.body->shapeDirty = true;
  }
  c.body = nullptr;
  c.childIndex = -1;
  c.needsPlacing = true;
}

void PhysicsWorld::SetMembership(ColliderProxy& c, BodyProxy* body, bool trigger) {
  Unplace(c);
  if (body) Wake(*body);
  c.needsPlacing = false;
  c.body = body;
  c.trigger = trigger;
  if (body) {
    const Transform& t = body->component.transform();
    c.MeasureLocal(t.position(), t.rotation());
  }
  if (body && !trigger) {
    body->solids.push_back(&c);
    body->shapeDirty = true;
    return;
  }
  if (body) body->triggers.push_back(&c);
  if (c.object) space_->RenewPairs(*c.object);  // kept from another place: its pairs start anew
  c.MakeObject();
  c.object->setWorldTransform(c.ScenePose());
  c.placed = true;
  c.objectInUse = true;
  space_->Add(*c.object);
}

void PhysicsWorld::SyncBody(BodyProxy& b, float dt) {
  Wake(b);
  if (!b.component.colliding_) {
    FollowUnseen(b, dt);
    if (dt > 0 && b.kinematic) mayFollow_.push_back(&b);  // checked after the step
    return;
  }
  b.SettleVelocity();  // it may start from the velocity it followed with
  if (!b.colliding) {
    b.colliding = true;
    ShowTriggers(b, true);
    Reinsert(b, dt);
    b.teleported = true;
    if (dt > 0) PushVelocities(b);
    return;
  }
  if (b.shapeDirty || b.needsReinsert || b.KinematicChanged() || !BulletSpace::Contains(*b.rigid)) {
    Reinsert(b, dt);
    b.teleported = b.moved;
  } else {
    if (dt > 0) b.ApplyProperties(world_.settings().gravity, dt);
    if (b.moved) Teleport(b);
  }
  if (dt > 0) PushVelocities(b);
}

void PhysicsWorld::FollowUnseen(BodyProxy& b, float dt) {
  bool placed = b.rigid->getBroadphaseHandle() != nullptr;
  if (!placed || b.shapeDirty || b.needsReinsert) Reinsert(b, dt);  // in Bullet once, to park
  if (b.colliding) {
    b.colliding = false;
    ShowTriggers(b, false);
  }
  if (BulletSpace::Contains(*b.rigid)) space_->Remove(*b.rigid);
  // Only the kinematic flag matters while it meets nothing; the rest is applied when it does.
  bool turned = b.KinematicChanged();
  if (turned) {
    b.SettleVelocity();  // before a dynamic body's interpolation pose follows its transform
    b.ApplyProperties(world_.settings().gravity, dt);
    space_->KeepParked(*b.rigid);
  }
  // Bullet derives a kinematic body's velocity from the poses it is given at each step, parked
  // or not; nothing else of the simulation sees it.
  if (b.moved || turned || !placed) {
    btTransform pose = b.SceneBodyPose();
    b.rigid->setWorldTransform(pose);
    if (!b.kinematic) b.rigid->setInterpolationWorldTransform(pose);
  }
  b.component.velocityChanged_ = false;
}

void PhysicsWorld::ShowTriggers(BodyProxy& b, bool shown) {
  for (ColliderProxy* c : b.triggers) {
    if (!c->objectInUse) continue;
    if (shown)
      space_->Add(*c->object);
    else
      space_->Remove(*c->object);
    c->onPath = false;
  }
}

void PhysicsWorld::Reinsert(BodyProxy& b, float dt) {
  Wake(b);
  b.SettleVelocity();  // before its poses are set anew
  DropJointsOf(b);  // remade by SyncJoints from the saved rest pose
  if (BulletSpace::Contains(*b.rigid)) space_->Remove(*b.rigid);
  bool wasKinematic = b.kinematic;
  if (b.shapeDirty) b.RebuildShape();
  b.needsReinsert = false;
  b.ApplyProperties(world_.settings().gravity, dt);
  // A body made dynamic starts from the velocity it was last given or had.
  if (wasKinematic && !b.kinematic) b.component.velocityChanged_ = true;
  btTransform pose = b.SceneBodyPose();
  b.rigid->setWorldTransform(pose);
  b.rigid->setInterpolationWorldTransform(pose);
  space_->RenewPairs(*b.rigid);  // its shape, flags or layers changed
  space_->Add(*b.rigid);
}

void PhysicsWorld::Teleport(BodyProxy& b) {
  b.SettleVelocity();
  btTransform pose = b.SceneBodyPose();
  b.rigid->setWorldTransform(pose);
  // A kinematic body keeps its previous pose as the start of its motion, from which Bullet
  // works out the velocity it pushes others with.
  if (!b.kinematic) {
    b.rigid->setInterpolationWorldTransform(pose);
    b.rigid->activate(true);
  }
  space_->Moved(*b.rigid);
  b.teleported = true;
}

void PhysicsWorld::PushVelocities(BodyProxy& b) {
  RigidBody& rb = b.component;
  if (b.kinematic) {
    rb.velocityChanged_ = false;
    return;
  }
  if (rb.velocityChanged_) {
    // Bullet moves a body by its velocity on every axis; locked axes must not have any.
    b.rigid->setLinearVelocity(ToBt(rb.velocity_) * b.rigid->getLinearFactor());
    b.rigid->setAngularVelocity(ToBt(rb.angularVelocity_) * b.rigid->getAngularFactor());
    b.rigid->activate(true);
    rb.velocityChanged_ = false;
  }
  if (rb.pendingForce_ != Vec3(0)) {
    b.rigid->applyCentralForce(ToBt(rb.pendingForce_));
    b.rigid->activate(true);
  }
}

void PhysicsWorld::SyncJoints() {
  for (JointProxy* j : seenJoints_.Members()) {
    if (j->parked) continue;
    // A joint between bodies that collide with nothing stays as it is built (bodies that go
    // take their joints apart; a new connected body shows in the check).
    if (j->BuiltBetweenUnseen()) continue;
    RagdollJoint& joint = j->component;
    RigidBody* own = joint.object().Get<RigidBody>();
    BodyProxy* a = own ? own->proxy_ : nullptr;
    BodyProxy* b = nullptr;
    bool ready = a != nullptr;
    if (RigidBody* connected = joint.connectedBody.get()) {
      b = connected->proxy_;
      ready = ready && b && b != a;
    }
    if (!ready) {
      j->Destroy(*space_);
      continue;
    }
    // Between two bodies that only follow their transforms the joint could move nothing.
    bool simulate = !a->kinematic || (b && !b->kinematic);
    if (j->BuiltFor(a, b, simulate))
      j->ApplyLimits();
    else
      j->Build(*a, b, *space_, simulate);
  }
}

void PhysicsWorld::PlaceOwnObject(ColliderProxy& c) {
  if (!c.objectInUse || !BulletSpace::Contains(*c.object)) return;
  btTransform to;
  if (c.body) {
    const BodyProxy& b = *c.body;
    bool still = b.kinematic || !b.rigid->isActive();
    if (c.placed && still && !b.teleported && !c.moved) return;
    to = b.rigid->getWorldTransform() * b.ChildPose(c);
  } else if (c.placed && !c.moved) {
    return;
  } else {
    to = c.ScenePose();
  }
  c.object->setWorldTransform(to);
  c.placed = true;
  space_->Moved(*c.object);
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
    rb.transform().SetPositionAndRotation(position, rotation);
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

// Ray casts and sweeps ------------------------------------------------------------------------

const std::vector<RaycastHit>& PhysicsWorld::SweepCollider(const Collider& collider,
                                                           const Vec3& direction,
                                                           float maxDistance,
                                                           std::optional<uint32_t> layerMask,
                                                           bool hitTriggers) {
  sweepHits_.clear();
  float length = glm::length(direction);
  if (!std::isfinite(length) || length < 1e-12f || !(maxDistance > 0) ||
      !std::isfinite(maxDistance))
    return sweepHits_;
  SyncChanged();
  struct Rule {
    const ColliderProxy* self;
    uint32_t mask;
    bool hitTriggers;
  } rule{collider.proxy_, layerMask.value_or(world_.settings().defaultRaycastMask()), hitTriggers};
  if (!rule.self || !rule.self->shape) return sweepHits_;
  btTransform from = rule.self->ScenePose();
  btTransform to = from;
  to.setOrigin(from.getOrigin() + ToBt(direction / length * maxDistance));
  // One reference captured: the test fits inside std::function without a heap block.
  auto accept = [&rule](ColliderProxy& other) {
    if (&other == rule.self || (rule.self->body && other.body == rule.self->body)) return false;
    if (other.trigger && !rule.hitTriggers) return false;
    return ((rule.mask >> other.layer) & 1u) != 0;
  };
  space_->Cast(*rule.self->shape, from, to, accept, met_);
  for (const BulletSpace::Met& m : met_)
    sweepHits_.push_back({m.point, m.normal, m.fraction * maxDistance, &m.collider->collider});
  return sweepHits_;
}

// Ray casts ---------------------------------------------------------------------------------

std::optional<RaycastHit> PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction,
                                                float maxDistance,
                                                std::optional<uint32_t> layerMask,
                                                bool hitTriggers) {
  float length = glm::length(direction);
  bool finiteOrigin = std::isfinite(origin.x) && std::isfinite(origin.y) && std::isfinite(origin.z);
  if (!finiteOrigin || !std::isfinite(length) || length < 1e-12f || !(maxDistance > 0))
    return std::nullopt;
  Vec3 dir = direction / length;
  uint32_t mask = layerMask.value_or(world_.settings().defaultRaycastMask());
  SyncChanged();
  float reach = space_->Reach(origin, dir, maxDistance);
  if (reach <= 0) return std::nullopt;

  std::optional<RaycastHit> best;
  auto test = [&](ColliderProxy* c, const btTransform& pose) {
    if (!c || !((mask >> c->layer) & 1u) || (c->trigger && !hitTriggers)) return;
    btTransform toLocal = pose.inverse();
    Vec3 localOrigin = ToVec3(toLocal * ToBt(origin));
    Vec3 localDir = ToVec3(toLocal.getBasis() * ToBt(dir));
    auto hit = CastRay(c->scaled, localOrigin, localDir, best ? best->distance : maxDistance);
    if (!hit || (best && hit->distance >= best->distance)) return;
    best = RaycastHit{origin + dir * hit->distance,
                      glm::normalize(ToVec3(pose.getBasis() * ToBt(hit->normal))), hit->distance,
                      &c->collider};
  };
  space_->AlongRay(origin, origin + dir * reach, alongRay_);
  for (const btCollisionObject* o : alongRay_) {
    if (o->getUserIndex() == ColliderProxy::kColliderObject) {
      test(BulletSpace::ColliderOf(*o, -1), o->getWorldTransform());
      continue;
    }
    if (o->getCollisionShape()->isCompound()) {
      auto* compound = static_cast<const btCompoundShape*>(o->getCollisionShape());
      for (int i = 0; i < compound->getNumChildShapes(); ++i)
        test(BulletSpace::ColliderOf(*o, i),
             o->getWorldTransform() * compound->getChildTransform(i));
    } else {
      test(BulletSpace::ColliderOf(*o, -1), o->getWorldTransform());
    }
  }
  return best;
}

}  // namespace engine
