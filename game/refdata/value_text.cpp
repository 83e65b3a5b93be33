/*
 * Turns cell text into numbers and flags by trimming it and then accepting it only as a whole.
 * Both integer readers share one template whose type sets the range, while the float reader checks
 * the text against a decimal grammar before converting it. Failure comes back as nullopt, never as
 * a partly read value.
 */
#include "game/refdata/value_text.h"

#include <charconv>

#include "game/refdata/white_space.h"

namespace game {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// from_chars takes a leading '-' but not a '+'; a '+' must be followed by a digit, so that "+-5"
// stays unreadable.
std::string_view DropPlus(std::string_view t) {
  // The '.' case lets "+.5" through for floats; as an integer it becomes ".5", which from_chars
  // refuses.
  if (t.size() >= 2 && t[0] == '+' && (IsDigit(t[1]) || t[1] == '.')) return t.substr(1);
  return t;
}

template <typename Int>
std::optional<Int> ToInteger(std::string_view text) {
  std::string_view t = DropPlus(WhiteSpace::Trim(text));
  if (t.empty()) return std::nullopt;
  Int value = 0;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value, 10);
  // from_chars stops at the first character it cannot use: "12a" yields 12 with end at the 'a', so
  // the end test is what rejects it. Overflow shows up in ec.
  if (ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
  return value;
}

// sign? (digits ('.' digits?)? | '.' digits) (('e'|'E') sign? digits)?
bool IsDecimalFloat(std::string_view t) {
  size_t i = 0;
  auto digits = [&] {
    size_t from = i;
    while (i < t.size() && IsDigit(t[i])) ++i;
    return i - from;
  };
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  size_t mantissa = digits();
  if (i < t.size() && t[i] == '.') {
    ++i;
    // Digits on both sides of the point count together, so "2." and ".5" pass but "." does not.
    mantissa += digits();
  }
  if (mantissa == 0) return false;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    if (digits() == 0) return false;
  }
  return i == t.size();
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::optional<int32_t> ValueText::ToInt32(std::string_view text) {
  return ToInteger<int32_t>(text);
}

std::optional<int64_t> ValueText::ToInt64(std::string_view text) {
  return ToInteger<int64_t>(text);
}

std::optional<float> ValueText::ToFloat(std::string_view text) {
  std::string_view t = WhiteSpace::Trim(text);
  // Needed because from_chars would also accept "inf" and "nan".
  if (!IsDecimalFloat(t)) return std::nullopt;
  t = DropPlus(t);
  float value = 0;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  if (ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
  return value;
}

std::optional<bool> ValueText::ToBool(std::string_view text) {
  std::string_view t = WhiteSpace::Trim(text);
  if (EqualsIgnoreCase(t, "true")) return true;
  if (EqualsIgnoreCase(t, "false")) return false;
  return std::nullopt;
}

bool ValueText::EqualsIgnoreCase(std::string_view a, std::string_view b) {
  // Equal sizes also keep b[i] within bounds below.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

}  // namespace game
