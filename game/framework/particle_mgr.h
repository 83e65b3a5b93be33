#pragma once
// ParticleMgr: plays an effect of a ParticleType at a point. The effect object comes from the
// object pool (template "Particles/" + the type's name), gets a RecycleParticle if it has none,
// and returns itself to the pool when its time is over. At boot the preload creates each effect
// once and puts it straight back, so that one object of each waits in the pool.

#include <vector>

#include "engine/core/math.h"
#include "engine/core/scene_object.h"
#include "engine/tasks/routine.h"
#include "game/framework/particle_type.h"
#include "game/framework/singleton.h"

namespace engine {
class UiRect;
}

namespace game {

class ParticleMgr : public Singleton<ParticleMgr> {
 public:
  static constexpr const char* kFolder = "Particles";

  // At `spawnPos` in world space, under the pool root. nullptr for None.
  engine::SceneObject* CreateParticle(ParticleType type, const engine::Vec3& spawnPos);
  // At `spawnPos` relative to `parent`, under it. nullptr for None.
  engine::SceneObject* CreateParticle(ParticleType type, engine::Transform* parent,
                                      const engine::Vec3& spawnPos);
  // A UI effect inside `parent`, placed at the anchored position `spawnPos`. nullptr for None;
  // throws when the effect's template has no UI rectangle.
  engine::SceneObject* CreateParticle(ParticleType type, const engine::Vec2& spawnPos,
                                      engine::UiRect* parent);

  // Creates each effect once at the origin and returns it to the pool at once. The return that
  // its Play scheduled is dropped, so that the pool lists each object once.
  void PreLoadTemplates();
  void Init() { PreLoadTemplates(); }
  // Fills the pool with objects of the effect, idle, up to its template's pool size and at most
  // `need` (what the level's actors can set off at once), counting the ones listed already. At
  // load, so that playing as many at once makes nothing in play. Adds to `held`, unstarted, the
  // routine that returns each: let go with the level's other routines, their frames stay in the
  // routine frame pool for the returns to come.
  void Reserve(ParticleType type, size_t need, std::vector<engine::Routine>& held);

 private:
  engine::SceneObject* Take(ParticleType type, engine::Transform* parent);
};

}  // namespace game
