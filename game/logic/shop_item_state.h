#pragma once
// ShopItemState: an item is locked, usable, or the one in use. UnLockItemResult: what a request
// to unlock an item came to.

#include <cstdint>

#include "engine/core/enum_table.h"

namespace game {

enum class ShopItemState : int32_t { InUse = 0, CanUse = 1, Lock = 2 };

enum class UnLockItemResult : int32_t { Unlocked = 0, Fail = 1, Success = 2 };

constexpr auto NamesOf(ShopItemState) {
  return engine::MakeEnumNames<ShopItemState>("ShopItemState", {{"InUse", ShopItemState::InUse},
                                                                {"CanUse", ShopItemState::CanUse},
                                                                {"Lock", ShopItemState::Lock}});
}

constexpr auto NamesOf(UnLockItemResult) {
  return engine::MakeEnumNames<UnLockItemResult>("UnLockItemResult",
                                                 {{"Unlocked", UnLockItemResult::Unlocked},
                                                  {"Fail", UnLockItemResult::Fail},
                                                  {"Success", UnLockItemResult::Success}});
}

}  // namespace game
