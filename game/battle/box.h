#pragma once
// Box: a loose crate. Once made damageable (struck by a shield, or ended against by the hero's
// run) it bursts the next time its body comes down onto the ground; the restart message brings
// it back where it stood.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/physics/rigid_body.h"
#include "game/framework/broadcast_call_back.h"

namespace game {

class Box : public engine::Component {
 public:
  bool isCanDamage = false;
  engine::Ref<engine::RigidBody> m_rigidbody;
  engine::Vec3 spawnPos{0};
  engine::Vec3 spawnAngle{0};

  void OnCreate() override;
  void OnCollision(const engine::Contact& contact) override;
  // The hero's shields are trigger volumes, so their strikes arrive here.
  void OnTrigger(engine::Collider& other) override;

  void OnRestart(Args& _objs);
  void Reset();

 private:
  void Touch(engine::SceneObject& other);
};

}  // namespace game
