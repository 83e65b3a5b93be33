/*
 * Fills a shop item from one row, once the base call makes that row current.
 */
#include "game/refdata/ref_shop.h"

namespace game {

void RefShop::LoadByLine(const TableRow& row, int32_t number) {
  RefBase::LoadByLine(row, number);
  ItemId = GetInt("ItemId");
  UnLockType = GetEnum<game::UnLockType>("UnLockType");
  Param = GetInt("Param");
  Desc = GetString("Desc");
}

}  // namespace game
