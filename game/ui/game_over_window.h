#pragma once
// GameOverWindow: the screen of a lost game. It has no content of its own yet; the base window's
// behaviour is all it does.

#include "game/ui/base_window_wrapper.h"

namespace game {

class GameOverWindow : public BaseWindowWrapper<GameOverWindow> {};

}  // namespace game
