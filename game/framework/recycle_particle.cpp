/*
 * Plays a pooled effect once and hands its object back when a wait on the task host runs out. Play
 * keeps the handle of that wait, and CancelRecycle uses it to call the return off.
 */
#include "game/framework/recycle_particle.h"

#include "game/framework/co_delegator.h"
#include "game/framework/object_pool.h"

namespace game {

void RecycleParticle::Describe(engine::Fields<RecycleParticle>& f) {
  f.Add("poolSize", &RecycleParticle::poolSize);
}

void RecycleParticle::OnCreate() { ps = object().Get<engine::ParticleSystem>(); }

void RecycleParticle::OnEnable() { StopEmitting(); }

void RecycleParticle::OnDisable() { StopEmitting(); }

void RecycleParticle::StopEmitting() {
  if (ps) ps->Stop(true, false);
}

void RecycleParticle::Play() {
  if (!ps) return;
  ps->Play(true);
  // A particle born as emission ends still lives its full time: duration 1 and lifetime 0.5 wait
  // 1.5 seconds.
  float waitTime = ps->duration + ps->startLifetime;
  recycleTask_ = CoDelegator::StartTask(CoRecycle(waitTime).Named("CoRecycle"));
}

engine::Routine RecycleParticle::CoRecycle(float waitTime) {
  // An effect destroyed while the task waits (its scene was unloaded) has nothing to return.
  engine::Ref<RecycleParticle> self(this);
  co_yield engine::Wait::Seconds(waitTime);
  if (self) self->Recycle();
}

void RecycleParticle::Recycle() { ObjectPool::Instance().Recycle(&object(), true); }

void RecycleParticle::OnRecyclePaticle(Args&) { Recycle(); }

void RecycleParticle::CancelRecycle() {
  // Nothing is scheduled before the first Play or after an earlier cancel.
  if (!recycleTask_.valid()) return;
  CoDelegator::StopTaskEx(recycleTask_);
  recycleTask_ = {};
}

}  // namespace game
