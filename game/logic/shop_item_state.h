#pragma once
// ShopItemState: an item is locked, usable, or the one in use. UnLockItemResult: what a request
// to unlock an item came to.

#include <cstdint>

namespace game {

enum class ShopItemState : int32_t { InUse = 0, CanUse = 1, Lock = 2 };

enum class UnLockItemResult : int32_t { Unlocked = 0, Fail = 1, Success = 2 };

}  // namespace game
