#pragma once
// SignMgr: the daily sign-in calendar, one SignInfo per row of the sign-in table. The number of
// days signed is kept under "SignInDay" (also the counter of sign-in tasks) and the date of the
// last sign-in under "LastSignedTime"; one day can be signed per calendar day, for its gold.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/framework/singleton.h"
#include "game/logic/sign_date.h"
#include "game/logic/sign_info.h"

namespace game {

class SignMgr : public Singleton<SignMgr> {
 public:
  static constexpr const char* LAST_SIGNED_TIME = "LastSignedTime";

  std::vector<std::unique_ptr<SignInfo>> signInfoList;
  // Calendar days from the last sign-in to today, as last computed.
  int dayInterval = 0;
  // Where today's date comes from; tests set their own calendar.
  std::function<SignDate::Date()> today = &SignDate::Today;

  void Init();
  void Clear() {}
  void InitList();
  void RefreshList();
  bool HasCanSign();
  SignInfo* GetSignInfo(int day);
  void TrySign(int day);

  int SignDay() const;
  // Stores the sign day, then sends SendType::TaskValueChange [TaskType::SignInDay] and
  // SendType::SignDayChange [the sign day as stored].
  void SetSignDay(int value);
  // Yesterday's midnight when nothing is stored.
  std::string LastSignedTime() const;
  void SetLastSignedTime(const std::string& value);

 private:
  // dayInterval from the stored date; a date that cannot be read counts as absent.
  void ComputeDayInterval();
};

}  // namespace game
