#pragma once
// TimeMgr: wall-clock time stamps and the local date and time as text.

#include <cstdint>
#include <ctime>
#include <locale>
#include <string>

#include "game/framework/broadcast_call_back.h"
#include "game/framework/singleton.h"

namespace game {

class TimeMgr : public Singleton<TimeMgr> {
 public:
  float curTime = 0;

  void Init();
  void Clear();
  void OnTimeUpdate(Args& objs);

  // Since 1970-01-01 00:00:00 UTC, in seconds (true) or milliseconds (false), rounded to the
  // nearest whole number with halves going to the even neighbour.
  static int64_t GetTimeStamp(bool bflag);
  // The same rounding applied to a span in 100-nanosecond ticks.
  static int64_t RoundTicks(int64_t ticks, bool bflag);
  // Local short date followed by the local long time.
  static std::string GetTimeDesc();
  // The moment as local date and time in the locale's own short date and long time.
  static std::string GetTimeDesc(std::time_t moment, const std::locale& locale);
  // The user's locale from the environment; the C locale when the environment names none
  // that this system has.
  static std::locale UserLocale();
};

}  // namespace game
