#pragma once
// The battle's own state; set when a battle starts, read by nothing yet.

#include <cstdint>

namespace game {

enum class BattleState : int32_t { Wait = 0, Game = 1, Pause = 2, WaitRevive = 3, GameOver = 4 };

}  // namespace game
