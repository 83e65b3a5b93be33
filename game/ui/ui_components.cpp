

/*
 * Makes the UI component types known to a component registry, so that templates can name them, and
 * gives the bus a text form for pointer events.
 */
#include "game/ui/ui_components.h"

#include <fmt/format.h>

#include "engine/assets/component_registry.h"
#include "engine/ui/pointer_event.h"
#include "game/framework/send.h"
#include "game/ui/battle_window.h"
#include "game/ui/button_tap.h"
#include "game/ui/game_over_window.h"
#include "game/ui/loading_window.h"
#include "game/ui/main_window.h"
#include "game/ui/pause_window.h"
#include "game/ui/screen_music.h"
#include "game/ui/setting_window.h"
#include "game/ui/settings_button.h"
#include "game/ui/shop_window.h"
#include "game/ui/sign_window.h"
#include "game/ui/ui_root_two_d.h"
#include "game/ui/window_info.h"

namespace game {

// The registry belongs to one World, so the call is repeated for each new World, before its first
// UI template is built.
void RegisterUiComponents(engine::ComponentRegistry& registry) {
  registry.Register<WindowInfo>();
  registry.Register<UIRootTwoD>();
  registry.Register<MainWindow>();
  registry.Register<LoadingWindow>();
  registry.Register<BattleWindow>();
  registry.Register<GameOverWindow>();
  registry.Register<PauseWindow>();
  registry.Register<SettingWindow>();
  registry.Register<ShopWindow>();
  registry.Register<SignWindow>();
  registry.Register<SettingsButton>();
  registry.Register<ButtonTap>();
  registry.Register<ScreenMusic>();
  // With {:g} trailing zeros are dropped: pointer 0 at x 270 and y 480.5 reads "pointer 0 at (270,
  // 480.5)".
  Send::Instance().DescribeArgs<engine::PointerEvent>([](const engine::PointerEvent& e) {
    return fmt::format("pointer {} at ({:g}, {:g})", e.pointerId, e.position.x, e.position.y);
  });
}

}  // namespace game
