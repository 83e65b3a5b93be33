#pragma once
// What an enemy is doing: waiting with the target in range, firing, lying dead, or aiming.

#include <cstdint>

namespace game {

enum class EnemyState : int32_t { Idle = 0, Attack = 1, Dead = 2, Aim = 3 };

}  // namespace game
