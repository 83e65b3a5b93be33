/*
 * Derives a day's state from the stored sign day and SignMgr's dayInterval, which must be computed
 * before Refresh runs.
 */
#include "game/logic/sign_info.h"

#include "game/logic/sign_mgr.h"

namespace game {

SignInfo::SignInfo(std::shared_ptr<RefSign> ref) : refSign(std::move(ref)) { Refresh(); }

void SignInfo::Refresh() {
  SignMgr& mgr = SignMgr::Instance();
  int signed_ = mgr.SignDay();
  int day = refSign->Day;
  // With one day signed, row 2 alone can open; row 3 stays locked.
  if (day <= signed_)
    signState = SignState::Signed;
  else if (day == static_cast<int64_t>(signed_) + 1)
    signState = mgr.dayInterval > 0 ? SignState::CanSign : SignState::SignLock;
  else
    signState = SignState::SignLock;
}

}  // namespace game
