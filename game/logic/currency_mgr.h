#pragma once
// CurrencyMgr: the gold the player owns, kept under "Gold". Every set is stored and announced
// with SendType::GoldChange [change, new gold], even when the value does not change. The gold in
// memory follows the gold on disk: a set that cannot be stored changes nothing.

#include "game/framework/singleton.h"

namespace game {

class CurrencyMgr : public Singleton<CurrencyMgr> {
 public:
  static constexpr const char* GOLD = "Gold";

  void Init();
  void Clear() {}

  int Gold() const { return m_gold; }
  // False, with nothing changed and nothing sent, when the value could not be stored.
  bool SetGold(int value);
  // The gold plus `amount`, held at the 32-bit limits rather than wrapping around.
  int GoldPlus(int amount) const;
  // Takes in gold that a larger commit (a sign-in) has already stored, and announces it.
  void OnGoldStored(int value);

 private:
  int m_gold = 0;
};

}  // namespace game
