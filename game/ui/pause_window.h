#pragma once
// PauseWindow: the pause screen. It has no content of its own yet; the base window's behaviour is
// all it does.

#include "game/ui/base_window_wrapper.h"

namespace game {

class PauseWindow : public BaseWindowWrapper<PauseWindow> {};

}  // namespace game
