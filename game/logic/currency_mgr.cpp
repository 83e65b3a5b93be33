/*
 * Writes gold to the store first and returns on refusal, so memory never runs ahead of disk; the
 * step that then updates and announces also serves gold stored by a larger commit.
 */
#include "game/logic/currency_mgr.h"

#include "game/framework/send.h"
#include "game/logic/local_save.h"
#include "game/logic/wrapping_int.h"

namespace game {

void CurrencyMgr::Init() { m_gold = LocalSave::GetInt(GOLD, 0); }

bool CurrencyMgr::SetGold(int value) {
  if (!LocalSave::SetInt(GOLD, value)) return false;
  OnGoldStored(value);
  return true;
}

int CurrencyMgr::GoldPlus(int amount) const { return SaturatingAdd(m_gold, amount); }

void CurrencyMgr::OnGoldStored(int value) {
  int old = m_gold;
  m_gold = value;
  Send::SendMsg(SendType::GoldChange, {WrappingSub(value, old), value});
}

}  // namespace game
