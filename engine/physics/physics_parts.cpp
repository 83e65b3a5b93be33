// One collider, body or joint of the physics world brought up to date with its component.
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

template <typename T>
void EraseOne(std::vector<T*>& list, T* item) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end()) list.erase(it);
}

}  // namespace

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
    // Room for every part in either list: a part that turns solid or a trigger later (a figure's
    // bones at its fall) moves between them without an allocation.
    size_t parts = body->solids.size() + body->triggers.size() + 1;
    body->solids.reserve(parts);
    body->triggers.reserve(parts);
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
  // In Bullet once, to park. Its triggers go first (what they meet is the same without it), so
  // that it is parked as it goes in; but while nothing is parked yet, where the first park goes
  // in the broadphase depends on it standing there.
  bool parkAtOnce = !placed && space_->AnyParked();
  if (parkAtOnce && b.colliding) {
    b.colliding = false;
    ShowTriggers(b, false);
  }
  if (!placed || b.shapeDirty || b.needsReinsert) Reinsert(b, dt, parkAtOnce);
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

void PhysicsWorld::Reinsert(BodyProxy& b, float dt, bool parked) {
  Wake(b);
  b.SettleVelocity();  // before its poses are set anew
  DropJointsOf(b);     // remade by SyncJoints from the saved rest pose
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
  if (parked)
    space_->AddParked(*b.rigid);
  else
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
    if (!j->registered()) continue;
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

}  // namespace engine
