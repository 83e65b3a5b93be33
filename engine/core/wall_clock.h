#pragma once
// WallClock: the date and time the game sees. A run may move the calendar by whole days (the
// --today flag, for testers who play a week of sign-ins in seven runs); the time of day stays
// the real one.

#include <chrono>
#include <ctime>

namespace engine {

class WallClock {
 public:
  // The real time moved by the current World's day shift (none without a World).
  static std::chrono::system_clock::time_point Now();
  static std::time_t NowTime() { return std::chrono::system_clock::to_time_t(Now()); }
  // Whole days from the real local date to `year-month-day` (for the day shift).
  static int DaysFromToday(std::chrono::year_month_day date);
};

}  // namespace engine
