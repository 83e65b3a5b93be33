#pragma once
// Registers every game component type, module by module, for templates and scenes.

namespace engine {
class ComponentRegistry;
}

namespace app {

void RegisterGameComponents(engine::ComponentRegistry& registry);

}  // namespace app
