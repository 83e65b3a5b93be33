/*
 * Converts the wall clock into rounded epoch stamps and into local date and time text. The
 * overloads without a moment or span read engine::WallClock and pass the value to those that take
 * one, so the conversions can be checked with fixed input. Init and Clear register and unregister
 * the same method and object for TimeUpdate.
 */
#include "game/framework/time_mgr.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <iomanip>
#include <sstream>
#include <stdexcept>

#include "engine/core/wall_clock.h"
#include "game/framework/send.h"

namespace game {

void TimeMgr::Init() {
  Send::RegisterMsg(SendType::TimeUpdate, BroadcastCallBack::Of<&TimeMgr::OnTimeUpdate>(this));
}

void TimeMgr::Clear() {
  Send::UnregisterMsg(SendType::TimeUpdate, BroadcastCallBack::Of<&TimeMgr::OnTimeUpdate>(this));
}

void TimeMgr::OnTimeUpdate(Args&) {}

// A tick is 100 ns, so a second has 1e7 and a millisecond 1e4: 35'000 ticks are 3.5 ms and give 4.
int64_t TimeMgr::RoundTicks(int64_t ticks, bool bflag) {
  double units = static_cast<double>(ticks) / (bflag ? 1e7 : 1e4);
  return static_cast<int64_t>(std::nearbyint(units));  // the default mode rounds halves to even
}

int64_t TimeMgr::GetTimeStamp(bool bflag) {
  using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
  auto since = engine::WallClock::Now().time_since_epoch();
  return RoundTicks(std::chrono::duration_cast<Ticks>(since).count(), bflag);
}

std::string TimeMgr::GetTimeDesc() {
  return GetTimeDesc(engine::WallClock::NowTime(), UserLocale());
}

std::string TimeMgr::GetTimeDesc(std::time_t moment, const std::locale& locale) {
  std::tm local{};
  // Fills the caller's struct, unlike localtime, which returns shared storage.
  localtime_r(&moment, &local);
  std::ostringstream text;
  text.imbue(locale);
  text << std::put_time(&local, "%x %X");
  return text.str();
}

std::locale TimeMgr::UserLocale() {
  try {
    return std::locale("");
  } catch (const std::runtime_error&) {
    return std::locale::classic();
  }
}

}  // namespace game
