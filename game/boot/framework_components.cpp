/*
 * Makes the boot, task host, sound and pooled effect components known to a registry, which must
 * happen before a scene that names them is loaded.
 */
#include "game/boot/framework_components.h"

#include "engine/assets/component_registry.h"
#include "game/boot/launch.h"
#include "game/framework/co_delegator.h"
#include "game/framework/recycle_particle.h"
#include "game/framework/sound_mgr.h"

namespace game {

void RegisterFrameworkComponents(engine::ComponentRegistry& registry) {
  registry.Register<Launch>();
  registry.Register<CoDelegator>();
  registry.Register<SoundMgr>();
  registry.Register<RecycleParticle>();
}

}  // namespace game
