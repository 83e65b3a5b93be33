// The physics world's two updates of the simulation from the scene (the full one of a step,
// and the one before a ray cast of what changed), and the lists they walk.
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
#include "engine/physics/physics_world.h"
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

// Drops the proxies of destroyed components; the others keep their order.
template <typename T>
void DropForgotten(std::vector<std::unique_ptr<T>>& list) {
  std::erase_if(list, [](const std::unique_ptr<T>& p) { return p->forgotten(); });
}

}  // namespace

// Scene → simulation ---------------------------------------------------------------------------

void PhysicsWorld::SyncFromScene(float dt) {
  ForgetChanged();
  RefreshLayerRows();
  DropForgottenProxies();
  // Room for all of them in the update before a ray cast (a restart changes most at once).
  changedBodies_.reserve(bodies_.size());
  changedColliders_.reserve(colliders_.size());
  for (BodyProxy* b : writeOrder_.Members()) NoteBodyMove(*b);
  // Once each (a body taken away and back since the last update is listed twice).
  std::sort(newBodies_.begin(), newBodies_.end());
  newBodies_.erase(std::unique(newBodies_.begin(), newBodies_.end()), newBodies_.end());
  for (BodyProxy* b : newBodies_)
    if (b->registered() && !writeOrder_.Has(*b)) NoteBodyMove(*b);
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
  const std::vector<ColliderProxy*>& colliders = widen        ? changedColliders_
                                                 : treeDirty_ ? allColliders_
                                                              : seenColliders_.Members();
  for (ColliderProxy* c : colliders) {
    if (!c->registered()) continue;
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
    if (c->registered()) PlaceOwnObject(*c);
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
  size_t started = 0;
  for (BodyProxy* b : mayFollow_) {
    if (!b->CanFollow()) continue;
    b->StartFollowing();
    followers_.Insert(b);
    writeOrder_.Erase(b);
    for (ColliderProxy* c : b->solids) seenColliders_.Erase(c);
    for (ColliderProxy* c : b->triggers) seenColliders_.Erase(c);
    mayFollow_[started++] = b;
  }
  for (size_t i = 0; i < started; ++i)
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
  if (treeDirty_ || !b.registered() || o.WatchedBelow()) {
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
      if (auto* body = ComponentCast<RigidBody>(component.get()); body && body->proxy_)
        QueueBody(body->proxy_);
      if (auto* collider = ComponentCast<Collider>(component.get()); collider && collider->proxy_) {
        QueueCollider(collider->proxy_);
        QueueBody(collider->proxy_->body);
      }
    }
  }
  changed_.clear();
  for (BodyProxy* b : newBodies_)
    if (b->registered()) QueueBody(b);
  PlaceNewBodies();
  newBodies_.clear();
  for (ColliderProxy* c : newColliders_) {
    if (!c->registered()) continue;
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

// Whether every collider on the body's own object is one of its solid parts as the last update
// left it: then the body's pose written back after a step leaves nothing of the object for an
// update to hand over.
bool PhysicsWorld::OnlySolidPartsOn(const SceneObject& o, const BodyProxy& b) {
  for (auto& component : o.components()) {
    auto* collider = ComponentCast<Collider>(component.get());
    const ColliderProxy* c = collider ? collider->proxy_ : nullptr;
    if (c && (c->body != &b || c->trigger || collider->isTrigger || c->needsPlacing ||
              c->layer != o.layer()))
      return false;
  }
  return true;
}

void PhysicsWorld::ObjectChanged(SceneObject& object) {
  if (&object != quietlyWritten_) changed_.emplace_back(&object);
}

static_assert(Settings::kLayerCount == 32);

bool PhysicsWorld::LayerRowsChanged() const {
  return world_.settings().collisionRows() != layerRows_;
}

void PhysicsWorld::RefreshLayerRows() {
  if (!LayerRowsChanged()) return;
  // Parts of compounds are filtered only as their pairs form: a new matrix renews every pair.
  WakeAll();
  for (auto& b : bodies_) b->needsReinsert = true;  // kept ones too: applied when taken again
  layerRows_ = world_.settings().collisionRows();
}

void PhysicsWorld::PlaceNewBodies() {
  for (BodyProxy* b : newBodies_) {
    if (!b->registered() || writeOrder_.Has(*b)) continue;  // gone again, or listed twice
    const SceneObject& o = b->component.object();
    b->parentBody = FindBodyFor(o.parent());
    b->parentObject = o.parent();
    b->depth = Depth(o);
    // Where a full refresh would put it: after every body as deep or shallower.
    writeOrder_.Insert(b);
    // Colliders already on its object become its parts.
    for (auto& component : o.components())
      if (auto* collider = ComponentCast<Collider>(component.get()); collider && collider->proxy_) {
        collider->proxy_->needsPlacing = true;
        NoteNewCollider(*collider->proxy_);
      }
  }
}

void PhysicsWorld::RefreshBodyTree() {
  writeOrder_.Clear();
  for (auto& b : bodies_) {
    if (!b->registered()) continue;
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
  std::erase_if(newBodies_, [](const BodyProxy* b) { return b->forgotten(); });
  std::erase_if(newColliders_, [](const ColliderProxy* c) { return c->forgotten(); });
  DropForgotten(joints_);
  DropForgotten(bodies_);  // before the colliders: compounds refer to their shapes
  DropForgotten(colliders_);
}

BodyProxy* PhysicsWorld::FindBodyFor(const SceneObject* object) const {
  for (const SceneObject* o = object; o; o = o->parent())
    for (auto& c : o->components())
      if (auto* body = ComponentCast<RigidBody>(c.get()); body && body->proxy_) return body->proxy_;
  return nullptr;
}

// A part of a body that collides with nothing, staying what it is: looked at again once the
// body collides (its stamp, kept from before, then tells that it moved).
bool PhysicsWorld::Unseen(const ColliderProxy& c) {
  return c.body && !c.body->component.colliding_ && !c.needsPlacing &&
         c.collider.isTrigger == c.trigger;
}

}  // namespace engine
