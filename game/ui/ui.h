#pragma once
// The game's screens and the window system they open in.
//
//   WindowInfo, WindowType  a window's canvas, animations, closer, mask               window_info.h
//   BaseWindow          one screen's life: made, opened, closed, animated             base_window.h
//   BaseWindowWrapper   the base of each concrete screen: Instance(), hooks   base_window_wrapper.h
//   WindowMgr           windows from "ui/Win_<Class>", opened and closed by name       window_mgr.h
//   UIRootTwoD          the first scene's UI root: one canvas per WindowType        ui_root_two_d.h
//   MainWindow          the in-game screen: control surface, RESTART and END          main_window.h
//   LoadingWindow       the game's name and the progress bar of a load             loading_window.h
//   BattleWindow, GameOverWindow, PauseWindow, SettingWindow   no content of their own yet
//   ShopWindow          the shop's cells and its item panel                           shop_window.h
//   ShopItemView        one shop cell; ShopItemLook its name and colour               shop_item_*.h
//   ItemInfoView        an item's description, progress and unlock button          item_info_view.h
//   SignWindow          the sign-in calendar; SignItemView one day's cell                  sign_*.h
//   CellList, CellGrid  a list screen's cells: made and filled; placed                     cell_*.h
//   RegisterUiComponents  the window components, buildable from templates           ui_components.h

#include "game/ui/ui_components.h"
#include "game/ui/window_mgr.h"
