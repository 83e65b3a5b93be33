/*
 * Runs the inherited click handling first, then asks WindowMgr to open SettingWindow.
 */
#include "game/ui/settings_button.h"

#include "game/ui/setting_window.h"
#include "game/ui/window_mgr.h"

namespace game {

void SettingsButton::OnClick() {
  ButtonTap::OnClick();
  WindowMgr::Instance().OpenWindow<SettingWindow>();
}

}  // namespace game
