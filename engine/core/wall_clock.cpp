/*
 * Gives the current time, moved by the world's day shift when a world exists, and counts calendar
 * days from the local date.
 */
#include "engine/core/wall_clock.h"

#include "engine/core/world.h"

namespace engine {

std::chrono::system_clock::time_point WallClock::Now() {
  auto now = std::chrono::system_clock::now();
  World* world = World::TryGet();
  return world ? now + std::chrono::days(world->options().dayShift) : now;
}

int WallClock::DaysFromToday(std::chrono::year_month_day date) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::chrono::year_month_day today{std::chrono::year(local.tm_year + 1900),
                                    std::chrono::month(static_cast<unsigned>(local.tm_mon + 1)),
                                    std::chrono::day(static_cast<unsigned>(local.tm_mday))};
  // Whole days are subtracted, so the time of day has no effect: tomorrow gives 1, yesterday -1.
  return static_cast<int>((std::chrono::sys_days(date) - std::chrono::sys_days(today)).count());
}

}  // namespace engine
