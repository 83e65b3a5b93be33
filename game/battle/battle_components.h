#pragma once
// Registers the battle's component types (hero, enemies, bullets, crates, camera rig, aim lines,
// shields) so that templates and scenes can name them.

namespace engine {
class ComponentRegistry;
}

namespace game {

void RegisterBattleComponents(engine::ComponentRegistry& registry);

}  // namespace game
