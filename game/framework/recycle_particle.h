#pragma once
// RecycleParticle: on every pooled effect object. It keeps the effect's particle system quiet
// while the object is taken and put back, starts it on Play, and returns the object to the pool
// once the effect's time (the system's duration plus its particles' lifetime, in game time) is
// over. The return runs on the task host, so deactivating the effect does not stop it.

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/particle_system.h"
#include "engine/tasks/routine.h"
#include "game/framework/broadcast_call_back.h"

namespace game {

class RecycleParticle : public engine::Component {
 public:
  engine::Ref<engine::ParticleSystem> ps;  // on the same object; null when it has none
  // How many of this effect can play at once: the pool makes that many when a level loads
  // (fewer when the level's actors cannot set off as many), and more in play only past it.
  int poolSize = 1;

  static void Describe(engine::Fields<RecycleParticle>& f);

  void OnCreate() override;
  // Both stop emission, child systems included; particles already out are not cleared.
  void OnEnable() override;
  void OnDisable() override;

  // Starts the effect and schedules its return; an object without a particle system stays.
  void Play();
  engine::Routine CoRecycle(float waitTime);
  void Recycle();
  // A bus handler: returns the object at once, whatever the arguments.
  void OnRecyclePaticle(Args& objs);
  // Drops the return scheduled by the last Play, for a caller that puts the object back itself.
  void CancelRecycle();

 private:
  void StopEmitting();

  engine::TaskHandle recycleTask_;
};

}  // namespace game
