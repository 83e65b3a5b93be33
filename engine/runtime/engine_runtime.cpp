#include "engine/runtime/engine_runtime.h"

#include "engine/assets/component_registry.h"
#include "engine/assets/resources.h"
#include "engine/core/world.h"
#include "engine/tasks/scheduler.h"

namespace engine {

void InstallEngine(World& world) {
  Resources::Of(world);
  ComponentRegistry::Of(world);
  Scheduler::Of(world);
}

}  // namespace engine
