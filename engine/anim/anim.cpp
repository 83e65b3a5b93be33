/*
 * Hands both animation component types to the caller's registry; a template that names one needs
 * this call first.
 */
#include "engine/anim/anim.h"

#include "engine/anim/animation_controller.h"
#include "engine/anim/trigger_cycle.h"
#include "engine/assets/component_registry.h"

namespace engine {

void RegisterAnimComponents(ComponentRegistry& registry) {
  registry.Register<AnimationController>();
  registry.Register<TriggerCycle>();
}

}  // namespace engine
