/*
 * Reads a day's reward from its row, after the base call sets that row.
 */
#include "game/refdata/ref_sign.h"

namespace game {

void RefSign::LoadByLine(const TableRow& row, int32_t number) {
  RefBase::LoadByLine(row, number);
  Day = GetInt("Day");
  RewardType = GetEnum<game::RewardType>("RewardType");
  RewardNum = GetInt("RewardNum");
}

}  // namespace game
