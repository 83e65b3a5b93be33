#pragma once
// RefShop: one shop item (table shop, keyed by ItemId). Param is the gold amount or the task id
// that unlocks it; Desc is a format text whose {0} receives that amount or the task's target.

#include <string>

#include "game/refdata/ref_record.h"
#include "game/refdata/un_lock_type.h"

namespace game {

class RefShop : public RefRecord<RefShop> {
 public:
  int32_t ItemId = 0;
  game::UnLockType UnLockType = game::UnLockType::None;
  int32_t Param = 0;
  std::string Desc;

  std::string GetFirstKeyName() const override { return "ItemId"; }
  void LoadByLine(const TableRow& row, int32_t number) override;
};

}  // namespace game
