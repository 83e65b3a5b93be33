/*
 * Forwards a collider's enabling, disabling, destruction and trigger changes to its world's
 * PhysicsWorld, the friend class that sets the proxy pointers tested here.
 */
#include "engine/physics/collider.h"

#include "engine/core/scene_object.h"
#include "engine/physics/body_proxy.h"
#include "engine/physics/collider_proxy.h"
#include "engine/physics/physics_world.h"

namespace engine {

void Collider::Describe(Fields<Collider>& f) { f.Add("isTrigger", &Collider::isTrigger); }

void Collider::SetTrigger(bool trigger) {
  if (isTrigger == trigger) return;
  isTrigger = trigger;
  // Without a proxy only the flag changes.
  if (proxy_) PhysicsWorld::Of(world()).NoteSettingsChanged(*this);
  object().NoteChange();
}

RigidBody* Collider::attachedBody() const {
  // Null without a proxy, and also for a static collider, whose proxy has no body.
  return proxy_ && proxy_->body ? &proxy_->body->component : nullptr;
}

void Collider::OnEnable() { PhysicsWorld::Of(world()).Add(*this); }

void Collider::OnDisable() { PhysicsWorld::Of(world()).Remove(*this); }

void Collider::OnDestroy() {
  // Tests kept_ rather than proxy_, since the physics world can still hold a disabled collider's
  // proxy.
  if (kept_) PhysicsWorld::Of(world()).Forget(*this);
}

}  // namespace engine
