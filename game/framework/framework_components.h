#pragma once
// Registers the framework's component types (boot, task host, sound player) for templates.

namespace engine {
class ComponentRegistry;
}

namespace game {

void RegisterFrameworkComponents(engine::ComponentRegistry& registry);

}  // namespace game
