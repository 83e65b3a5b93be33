/*
 * Plays pooled effects: Take fetches the object, a RecycleParticle is added where missing, the
 * position is set, and Play starts the effect and schedules its return. The three CreateParticle
 * forms differ in the parent and in how the position is read. Reserve and PreLoadTemplates use the
 * same path to leave idle objects in the pool, Reserve without calling Play and PreLoadTemplates
 * by cancelling the return. The pool needs its root beforehand, or effects without a parent land
 * at the top of the hierarchy.
 */
#include "game/framework/particle_mgr.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/ui/ui_rect.h"
#include "game/framework/object_pool.h"
#include "game/framework/recycle_particle.h"
#include "game/framework/util.h"

namespace game {

// The enumeration's value is the index, so the names must stay in the order of the values. No
// reset is asked for: callers set the position themselves, and the rotation stays as it was.
engine::SceneObject* ParticleMgr::Take(ParticleType type, engine::Transform* parent) {
  // The names as strings once, for the pool's string keys: a take then allocates nothing.
  static const std::string names[] = {
      std::string(ParticleTypeName(ParticleType::None)),
      std::string(ParticleTypeName(ParticleType::fx_BulletExplosion)),
      std::string(ParticleTypeName(ParticleType::fx_Hit)),
      std::string(ParticleTypeName(ParticleType::fx_crateExpoltion))};
  auto index = static_cast<size_t>(type);  // a value outside the enumeration names nothing
  return ObjectPool::Instance().GetGO(kFolder, names[index < std::size(names) ? index : 0], parent,
                                      false);
}

engine::SceneObject* ParticleMgr::CreateParticle(ParticleType type, const engine::Vec3& spawnPos) {
  if (type == ParticleType::None) return nullptr;
  engine::SceneObject* effect = Take(type, ObjectPool::Instance().PoolTrans());
  auto* recycle = Util::AddMissingComponent<RecycleParticle>(effect);
  // A reused object still stands where it last played, so it is moved before Play starts the
  // emission.
  effect->transform().SetPosition(spawnPos);
  recycle->Play();
  return effect;
}

engine::SceneObject* ParticleMgr::CreateParticle(ParticleType type, engine::Transform* parent,
                                                 const engine::Vec3& spawnPos) {
  if (type == ParticleType::None) return nullptr;
  engine::SceneObject* effect = Take(type, parent);
  effect->transform().SetLocalPosition(spawnPos);
  Util::AddMissingComponent<RecycleParticle>(effect)->Play();
  return effect;
}

engine::SceneObject* ParticleMgr::CreateParticle(ParticleType type, const engine::Vec2& spawnPos,
                                                 engine::UiRect* parent) {
  if (type == ParticleType::None) return nullptr;
  engine::SceneObject* effect = Take(type, parent ? &parent->transform() : nullptr);
  auto* recycle = Util::AddMissingComponent<RecycleParticle>(effect);
  auto* rect = effect->Get<engine::UiRect>();
  // Checked before Play, so no return is scheduled for an effect that fails here.
  if (!rect)
    throw std::runtime_error("ParticleMgr.CreateParticle: " + effect->name() +
                             " has no UI rectangle");
  rect->anchoredPos = spawnPos;
  recycle->Play();
  return effect;
}

void ParticleMgr::Reserve(ParticleType type, size_t need, std::vector<engine::Routine>& held) {
  if (type == ParticleType::None || need == 0) return;
  ObjectPool& pool = ObjectPool::Instance();
  // Taken in list order and put back in it, then the new ones: the listed order stays.
  std::vector<engine::SceneObject*> taken;
  // The pool size is known only from an object, so the loop starts with `need` and narrows after
  // the first take. With need 10 and pool size 3 it stops at 3; with need 2 it stops at 2. A pool
  // size of zero or less counts as 1, and is raised before the cast so that a negative one cannot
  // wrap.
  size_t size = need;
  while (taken.size() < size) {
    engine::SceneObject* effect = Take(type, pool.PoolTrans());
    auto* recycle = Util::AddMissingComponent<RecycleParticle>(effect);
    size = std::min(need, static_cast<size_t>(std::max(recycle->poolSize, 1)));
    taken.push_back(effect);
    held.push_back(recycle->CoRecycle(0));
  }
  // Waits until the loop is over: an object put back earlier could be handed out again by the next
  // Take.
  for (engine::SceneObject* effect : taken) pool.Recycle(effect, false);
}

void ParticleMgr::PreLoadTemplates() {
  for (ParticleType type : kEffectTypes) {
    // Cannot be nullptr, as kEffectTypes leaves None out.
    engine::SceneObject* effect = CreateParticle(type, engine::Vec3(0));
    // Play has scheduled a return; the object goes back now instead, once.
    effect->Get<RecycleParticle>()->CancelRecycle();
    ObjectPool::Instance().Recycle(effect, false);
  }
}

}  // namespace game
