/*
 * Turns calendar dates into one fixed text of 19 characters and back, and counts the days between
 * two of them. The functions share no state and store nothing; a text from MidnightText is meant
 * to return through Parse as the same date.
 */
#include "game/logic/sign_date.h"

#include <fmt/format.h>

#include <ctime>

#include "engine/core/wall_clock.h"

namespace game {
namespace {

// The number at text[pos, pos + width), digits only.
std::optional<int> Digits(std::string_view text, size_t pos, size_t width) {
  // The range is not checked against the text, so the caller must have verified the length. Signs
  // and spaces are refused: "05" gives 5, "+026" gives nothing.
  int value = 0;
  for (size_t i = pos; i < pos + width; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

}  // namespace

SignDate::Date SignDate::Today() {
  std::time_t now = engine::WallClock::NowTime();
  std::tm local{};
  localtime_r(&now, &local);
  // The C calendar counts years from 1900 and months from 0: 126 and 11 become December 2026.
  return Date{std::chrono::year(local.tm_year + 1900),
              std::chrono::month(static_cast<unsigned>(local.tm_mon + 1)),
              std::chrono::day(static_cast<unsigned>(local.tm_mday))};
}

std::string SignDate::MidnightText(Date date) {
  return fmt::format("{:04}-{:02}-{:02} 00:00:00", static_cast<int>(date.year()),
                     static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
}

std::optional<SignDate::Date> SignDate::Parse(std::string_view text) {
  // YYYY-MM-DD hh:mm:ss
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
      text[16] != ':')
    return std::nullopt;
  auto y = Digits(text, 0, 4), mo = Digits(text, 5, 2), d = Digits(text, 8, 2);
  auto h = Digits(text, 11, 2), mi = Digits(text, 14, 2), s = Digits(text, 17, 2);
  if (!y || !mo || !d || !h || !mi || !s || *h > 23 || *mi > 59 || *s > 59) return std::nullopt;
  Date date{std::chrono::year(*y), std::chrono::month(static_cast<unsigned>(*mo)),
            std::chrono::day(static_cast<unsigned>(*d))};
  // Catches days the calendar lacks: 2026-02-30 is refused, 2024-02-29 passes.
  if (!date.ok()) return std::nullopt;
  return date;
}

int SignDate::DaysBetween(Date from, Date to) {
  // Whole days are subtracted, so daylight saving cannot shift the count.
  return static_cast<int>((std::chrono::sys_days(to) - std::chrono::sys_days(from)).count());
}

}  // namespace game
