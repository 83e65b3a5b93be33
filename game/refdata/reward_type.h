#pragma once
// RewardType: what a sign-in day grants (column RewardType of the sign table).

#include "game/refdata/enum_table.h"

namespace game {

enum class RewardType : int32_t { Coin = 0, Item = 1 };

constexpr auto NamesOf(RewardType) {
  return engine::MakeEnumNames<RewardType>("RewardType", {
                                                             {"Coin", RewardType::Coin},
                                                             {"Item", RewardType::Item},
                                                         });
}

}  // namespace game
