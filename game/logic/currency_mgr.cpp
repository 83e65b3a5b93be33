#include "game/logic/currency_mgr.h"

#include "game/framework/send.h"
#include "game/logic/local_save.h"
#include "game/logic/wrapping_int.h"

namespace game {

void CurrencyMgr::Init() { m_gold = LocalSave::GetInt(GOLD, 0); }

void CurrencyMgr::SetGold(int value) {
  int old = m_gold;
  m_gold = value;
  LocalSave::SetInt(GOLD, value);
  Send::SendMsg(SendType::GoldChange, {WrappingSub(value, old), value});
}

}  // namespace game
