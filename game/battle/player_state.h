#pragma once
// The hero's states. Attack is never entered; the input filters treat it as busy.

#include <cstdint>

namespace game {

enum class PlayerState : int32_t {
  Idle = 0,
  Attack = 1,
  Run = 2,
  Defend = 3,
  Dead = 4,
  Victory = 5
};

}  // namespace game
