/*
 * Registers the boot component and the task host, which Launch also puts on its own object if
 * missing.
 */
#include "game/framework/framework_components.h"

#include "engine/assets/component_registry.h"
#include "game/framework/co_delegator.h"
#include "game/framework/launch.h"

namespace game {

void RegisterFrameworkComponents(engine::ComponentRegistry& registry) {
  registry.Register<Launch>();
  registry.Register<CoDelegator>();
}

}  // namespace game
