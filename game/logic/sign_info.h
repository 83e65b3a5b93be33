#pragma once
// SignInfo: one day of the sign-in calendar. Days up to the sign day are Signed; the day after
// it can be signed once a calendar day has passed since the last sign-in; the rest are locked.

#include <memory>

#include "game/logic/sign_state.h"
#include "game/refdata/ref_sign.h"

namespace game {

class SignInfo {
 public:
  explicit SignInfo(std::shared_ptr<RefSign> refSign);

  std::shared_ptr<RefSign> refSign;
  SignState signState = SignState::SignLock;

  void Refresh();
};

}  // namespace game
