#pragma once
// SignMgr: the daily sign-in calendar, one SignInfo per row of the sign-in table. The number of
// days signed is kept under "SignInDay" (also the counter of sign-in tasks) and the date of the
// last sign-in under "LastSignedTime"; one day can be signed per calendar day, for its gold.
// A sign-in is one commit: the day, the date, the gold, the tasks it completes and the items
// those unlock are all stored, or (a full disk, a locked save) none is and nothing is granted.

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
  // True when the day was signed; false when it could not be (no such day, not signable now,
  // or the sign-in could not be stored).
  bool TrySign(int day);

  int SignDay() const;
  // Stores the sign day, then sends SendType::TaskValueChange [TaskType::SignInDay] and
  // SendType::SignDayChange [the sign day as stored]; false, with nothing sent, when it could
  // not be stored.
  bool SetSignDay(int value);
  // Yesterday's midnight when nothing is stored.
  std::string LastSignedTime() const;
  bool SetLastSignedTime(const std::string& value);

 private:
  // dayInterval from the stored date; a date that cannot be read counts as absent.
  void ComputeDayInterval();
  // The two messages of a new sign day.
  void AnnounceSignDay();
};

}  // namespace game
