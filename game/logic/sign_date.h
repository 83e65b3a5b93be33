#pragma once
// SignDate: the calendar dates of the daily sign-in. A date is stored as its local midnight in one
// fixed text form, "YYYY-MM-DD 00:00:00", whatever the device's language or region, so that a
// change of either can never make a stored date unreadable.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace game {

class SignDate {
 public:
  using Date = std::chrono::year_month_day;

  // Today's date in the device's time zone, on the calendar the run sees (engine::WallClock).
  static Date Today();
  static std::string MidnightText(Date date);
  // The date of a text in the stored form; nothing when the text is not one. Any valid time of
  // day is accepted: the date is what counts.
  static std::optional<Date> Parse(std::string_view text);
  // Calendar days from `from` to `to`: 1 for yesterday to today, negative backwards.
  static int DaysBetween(Date from, Date to);
};

}  // namespace game
