#pragma once
// The game's states; the state decides which screen is open.

#include <cstdint>

namespace game {

enum class GameState : int32_t { None = 0, Loading = 1, Main = 2, Battle = 3, GameOver = 4 };

// How many members GameState has: a state switch closes the window groups 0 to this minus one.
inline constexpr int kGameStateCount = 5;

}  // namespace game
