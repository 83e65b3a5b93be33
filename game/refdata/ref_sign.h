#pragma once
// RefSign: one day of the sign-in calendar (table sign, keyed by Day).

#include "game/refdata/ref_record.h"
#include "game/refdata/reward_type.h"

namespace game {

class RefSign : public RefRecord<RefSign> {
 public:
  int32_t Day = 0;
  game::RewardType RewardType = game::RewardType::Coin;
  int32_t RewardNum = 0;

  std::string GetFirstKeyName() const override { return "Day"; }
  void LoadByLine(const TableRow& row, int32_t number) override;
};

}  // namespace game
