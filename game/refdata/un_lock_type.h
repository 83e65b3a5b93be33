#pragma once
// UnLockType: what unlocks a shop item (column UnLockType of the shop table).

#include "game/refdata/enum_table.h"

namespace game {

enum class UnLockType : int32_t { None = 0, Gold = 1, Task = 2 };

constexpr auto NamesOf(UnLockType) {
  return engine::MakeEnumNames<UnLockType>("UnLockType", {
                                                             {"None", UnLockType::None},
                                                             {"Gold", UnLockType::Gold},
                                                             {"Task", UnLockType::Task},
                                                         });
}

}  // namespace game
