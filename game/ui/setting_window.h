#pragma once
// SettingWindow: the settings screen. It has no content of its own yet; the base window's behaviour
// is all it does.

#include "game/ui/base_window_wrapper.h"

namespace game {

class SettingWindow : public BaseWindowWrapper<SettingWindow> {};

}  // namespace game
