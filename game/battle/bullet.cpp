/*
 * Runs a bullet as a small state machine in which the state decides both what moves it and what a
 * contact means. Init prepares a new bullet; SetTarget must come before Shot, which turns it along
 * flyDir, detaches it from its parent and starts the flight that OnUpdate steps. OnTrigger ends
 * the flight through Drop, which leaves the bullet to gravity, or Park, which deactivates it and
 * returns it to its enemy.
 */
#include "game/battle/bullet.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/battle/enemy.h"
#include "game/battle/shield.h"
#include "game/framework/feedback_mgr.h"
#include "game/framework/particle_mgr.h"
#include "game/framework/send.h"

namespace game {

void Bullet::Describe(engine::Fields<Bullet>& f) { f.Add("speed", &Bullet::speed); }

void Bullet::Init() {
  m_rig = object().Get<engine::RigidBody>();
  if (m_rig) {
    m_rig->SetVelocity(engine::Vec3(0));
    m_rig->SetUseGravity(false);
    m_rig->SetKinematic(false);
  }
  bulletState = BulletState::Idle;
  object().SetActive(true);
  Send::RegisterMsg(SendType::Restart, BroadcastCallBack::Of<&Bullet::OnRestart>(this));
}

void Bullet::SetTarget(const engine::Vec3& _pos) {
  engine::Vec3 to = _pos - transform().position();
  float length = glm::length(to);
  // A target at the muzzle itself gives no direction; the bullet then stays where it is.
  flyDir = length > 0 ? to / length : engine::Vec3(0);
  // Flattened after normalising, so the vector can be shorter than 1. A target 3 across and 4 down
  // has length 5 and leaves 0.6 across, so a speed of 10 covers 6 units a second.
  flyDir.y = 0;
}

void Bullet::Shot() {
  if (flyDir != engine::Vec3(0)) transform().LookAt(transform().position() + flyDir);
  object().SetParent(nullptr, true);
  bulletState = BulletState::Fly;
}

void Bullet::SetState(BulletState _state) {
  if (bulletState != _state) bulletState = _state;
}

void Bullet::OnUpdate() {
  // A dropped bullet is in Hit and must not be stepped here, or the path move would work against
  // its fall.
  if (bulletState != BulletState::Fly && bulletState != BulletState::Reflect) return;
  engine::Vec3 next = transform().position() + flyDir * speed * world().time().deltaTime;
  // Along a path, so that the bullet meets what lies between two steps, in order.
  if (m_rig)
    m_rig->MovePosition(next);
  else
    transform().SetPosition(next);
}

void Bullet::OnTrigger(engine::Collider& other) {
  engine::SceneObject& struck = other.object();
  if (struck.CompareTag("Shield")) {
    if (auto* shield = struck.Get<Shield>()) shield->ShakePostion();
    // Drop changes the state to Hit, so a second shield contact still shakes the shield but gives
    // no further cue or message.
    if (bulletState == BulletState::Fly) {
      FeedbackMgr::Instance().Cue(FeedbackCue::ShieldHit);
      Send::SendMsg(SendType::HitShield);
    }
    Drop();
  } else if (struck.CompareTag("Wall")) {
    Drop();
  } else if (struck.CompareTag("Ground")) {
    Park();
  } else if (struck.CompareTag("Box")) {
    Park();
    Burst();
    FeedbackMgr::Instance().Cue(FeedbackCue::CrateBurst);
    ParticleMgr::Instance().CreateParticle(ParticleType::fx_crateExpoltion,
                                           struck.transform().position());
    struck.SetActive(false);
  } else if (struck.CompareTag("Player")) {
    Burst();
    // The state has to be read before Park, which sets it to Idle and would silence the hit.
    if (bulletState == BulletState::Fly) Send::SendMsg(SendType::HitPlayer);
    Park();
  }
}

void Bullet::Drop() {
  bulletState = BulletState::Hit;
  if (m_rig) m_rig->SetUseGravity(true);
  Burst();
}

void Bullet::Park() {
  if (m_rig) {
    m_rig->SetUseGravity(false);
    m_rig->SetVelocity(engine::Vec3(0));
  }
  bulletState = BulletState::Idle;
  object().SetActive(false);
  if (enemy) enemy->RecycleBullet(this);
}

void Bullet::Burst() const {
  ParticleMgr::Instance().CreateParticle(ParticleType::fx_BulletExplosion, transform().position());
}

void Bullet::Reset() {
  if (m_rig) {
    m_rig->SetVelocity(engine::Vec3(0));
    m_rig->SetUseGravity(false);
    m_rig->SetKinematic(false);
  }
  bulletState = BulletState::Idle;
  object().SetActive(false);
  if (enemy) enemy->RecycleBullet(this);
}

void Bullet::OnRestart(Args&) { Reset(); }

}  // namespace game
