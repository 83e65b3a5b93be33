#pragma once
// Particles for a World: the component type of templates.

namespace engine {

class ComponentRegistry;

void RegisterParticleComponents(ComponentRegistry& registry);

}  // namespace engine
