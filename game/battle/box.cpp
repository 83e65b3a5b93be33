/*
 * Splits a crate's end into two contacts joined by isCanDamage: a shield, met as a solid or a
 * trigger, sets it, and a later ground collision reads it, hides the crate and plays the burst.
 * OnCreate records the pose that Reset restores.
 */
#include "game/battle/box.h"

#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "game/framework/feedback_mgr.h"
#include "game/framework/particle_mgr.h"
#include "game/framework/send.h"

namespace game {

void Box::OnCreate() {
  m_rigidbody = object().Get<engine::RigidBody>();
  spawnPos = transform().position();
  spawnAngle = transform().eulerAngles();
  // A burst crate is inactive but still has to hear this message, since Reset is what reactivates
  // it.
  Send::RegisterMsg(SendType::Restart, BroadcastCallBack::Of<&Box::OnRestart>(this));
}

void Box::OnCollision(const engine::Contact& contact) {
  if (contact.other) Touch(contact.other->object());
}

void Box::OnTrigger(engine::Collider& other) {
  if (other.object().CompareTag("Shield")) isCanDamage = true;
}

void Box::Touch(engine::SceneObject& other) {
  if (other.CompareTag("Shield")) isCanDamage = true;
  if (other.CompareTag("Ground") && isCanDamage) {
    object().SetActive(false);
    FeedbackMgr::Instance().Cue(FeedbackCue::CrateBurst);
    ParticleMgr::Instance().CreateParticle(ParticleType::fx_crateExpoltion, transform().position());
  }
}

void Box::OnRestart(Args&) { Reset(); }

void Box::Reset() {
  isCanDamage = false;
  object().SetActive(true);
  // Otherwise the crate would carry its falling speed back to the spawn point.
  if (m_rigidbody) m_rigidbody->SetVelocity(engine::Vec3(0));
  transform().SetPosition(spawnPos);
  transform().SetEulerAngles(spawnAngle);
}

}  // namespace game
