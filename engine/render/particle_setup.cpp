/*
 * Registers ParticleSystem, the one component type added here, with the given registry.
 */
#include "engine/render/particle_setup.h"

#include "engine/assets/component_registry.h"
#include "engine/render/particle_system.h"

namespace engine {

void RegisterParticleComponents(ComponentRegistry& registry) {
  registry.Register<ParticleSystem>();
}

}  // namespace engine
