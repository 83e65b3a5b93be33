#pragma once
// Registers the framework's component types and the boot's (boot, task host, sound player,
// pooled effects) for templates.

namespace engine {
class ComponentRegistry;
}

namespace game {

void RegisterFrameworkComponents(engine::ComponentRegistry& registry);

}  // namespace game
