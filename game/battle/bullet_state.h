#pragma once
// Where a bullet is in its life: flying level, falling after a strike, parked with its enemy, or
// flying back (moves like Fly; nothing puts a bullet into it yet).

#include <cstdint>

namespace game {

enum class BulletState : int32_t { Fly = 0, Hit = 1, Idle = 2, Reflect = 3 };

}  // namespace game
