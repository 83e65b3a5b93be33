#pragma once
// RewardType: what a sign-in day grants (column RewardType of the sign table).

#include "game/refdata/enum_table.h"

namespace game {

enum class RewardType : int32_t { Coin = 0, Item = 1 };

template <>
struct EnumTable<RewardType> {
  static constexpr std::string_view typeName = "RewardType";
  static constexpr std::array<EnumMember<RewardType>, 2> members{{
      {"Coin", RewardType::Coin},
      {"Item", RewardType::Item},
  }};
};

}  // namespace game
