#pragma once
// BattleWindow: the battle's screen. It has no content of its own yet; the base window's behaviour
// is all it does.

#include "game/ui/base_window_wrapper.h"

namespace game {

class BattleWindow : public BaseWindowWrapper<BattleWindow> {};

}  // namespace game
