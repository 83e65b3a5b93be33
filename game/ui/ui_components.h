#pragma once
// RegisterUiComponents makes the window components (the screens of ui.h) buildable from
// templates and scenes and teaches the bus trace to show pointer events.

namespace engine {
class ComponentRegistry;
}

namespace game {

void RegisterUiComponents(engine::ComponentRegistry& registry);

}  // namespace game
