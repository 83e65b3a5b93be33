#pragma once
// CurrencyMgr: the gold the player owns, kept under "Gold". Every set is stored and announced
// with SendType::GoldChange [change, new gold], even when the value does not change.

#include "game/framework/singleton.h"

namespace game {

class CurrencyMgr : public Singleton<CurrencyMgr> {
 public:
  static constexpr const char* GOLD = "Gold";

  void Init();
  void Clear() {}

  int Gold() const { return m_gold; }
  void SetGold(int value);

 private:
  int m_gold = 0;
};

}  // namespace game
