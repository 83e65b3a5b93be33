#pragma once
// The window system and the game's screens.
//
//   windows:   WindowInfo, WindowType, OpenAnimType (window_info.h), BaseWindow,
//              BaseWindowWrapper, WindowMgr, UIRootTwoD
//   screens:   MainWindow (control surface, restart and end buttons), LoadingWindow (name and
//              progress bar), BattleWindow, GameOverWindow, PauseWindow, SettingWindow
//   progress:  ShopWindow (ShopItemView cells, ItemInfoView detail panel), SignWindow
//              (SignItemView day cells); CellGrid places the cells of both lists
//
// RegisterUiComponents makes the window components buildable from templates and scenes and
// teaches the bus trace to show pointer events.

namespace engine {
class ComponentRegistry;
}

namespace game {

void RegisterUiComponents(engine::ComponentRegistry& registry);

}  // namespace game
