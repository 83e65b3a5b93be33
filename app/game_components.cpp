/*
 * Passes one registry through the framework, UI and battle modules in turn, so scenes loaded
 * afterwards can use their components.
 */
#include "app/game_components.h"

#include "game/battle/battle_components.h"
#include "game/boot/framework_components.h"
#include "game/ui/ui_components.h"

namespace app {

void RegisterGameComponents(engine::ComponentRegistry& registry) {
  game::RegisterFrameworkComponents(registry);
  game::RegisterUiComponents(registry);
  game::RegisterBattleComponents(registry);
}

}  // namespace app
