#pragma once
// UnLockType: what unlocks a shop item (column UnLockType of the shop table).

#include "game/refdata/enum_table.h"

namespace game {

enum class UnLockType : int32_t { None = 0, Gold = 1, Task = 2 };

template <>
struct EnumTable<UnLockType> {
  static constexpr std::string_view typeName = "UnLockType";
  static constexpr std::array<EnumMember<UnLockType>, 3> members{{
      {"None", UnLockType::None},
      {"Gold", UnLockType::Gold},
      {"Task", UnLockType::Task},
  }};
};

}  // namespace game
