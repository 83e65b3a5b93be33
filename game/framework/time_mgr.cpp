#include "game/framework/time_mgr.h"

#include <chrono>
#include <cmath>
#include <ctime>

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
  std::time_t now = engine::WallClock::NowTime();
  std::tm local{};
  localtime_r(&now, &local);
  char buffer[64];
  std::strftime(buffer, sizeof buffer, "%x %X", &local);
  return buffer;
}

}  // namespace game
