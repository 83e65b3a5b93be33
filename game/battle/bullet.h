#pragma once
// Bullet: one shot of an enemy. It flies level in a straight line, moved by itself each frame,
// and decides everything on trigger contacts by the other collider's tag: a shield or a wall
// makes it drop under gravity; the ground, a crate or the hero makes it vanish back into its
// enemy's idle list. Only a flying bullet sends a hit message. A bullet belongs to the enemy that
// first took it from the pool and is never handed back to the pool.

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/physics/rigid_body.h"
#include "game/battle/bullet_state.h"
#include "game/framework/broadcast_call_back.h"

namespace game {

class Enemy;

class Bullet : public engine::Component {
 public:
  engine::Ref<engine::RigidBody> m_rig;
  engine::Vec3 flyDir{0};
  float speed = 10;
  engine::Ref<Enemy> enemy;
  BulletState bulletState = BulletState::Idle;

  static void Describe(engine::Fields<Bullet>& f);

  // Once, when an enemy takes a new bullet from the pool.
  void Init();
  // Aims level at the point: the unit vector toward it with its height dropped, so a point
  // above or below the muzzle gives a slower bullet.
  void SetTarget(const engine::Vec3& _pos);
  void Shot();
  void SetState(BulletState _state);
  void SetEnemy(Enemy* _enemy) { enemy = _enemy; }
  void Reuse() { object().SetActive(true); }
  void Reset();
  void OnRestart(Args& _objs);

  void OnUpdate() override;
  void OnTrigger(engine::Collider& other) override;

 private:
  void Drop();
  // Stops, parks inactive and goes back to the enemy's idle list.
  void Park();
  void Burst() const;
};

}  // namespace game
