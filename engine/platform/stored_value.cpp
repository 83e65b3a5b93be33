/*
 * Turns a stored value of one kind into the int, float or text a caller asks for. Whole and Number
 * try the conversion and come back empty when there is none. The readers then return a matching
 * value silently, a converted one with a warning, or the default with a warning. ReadString
 * converts nothing. The caller's `warned` set is shared by all three, so a key reported by one
 * reader stays quiet in the others.
 */
#include "engine/platform/stored_value.h"

#include <fmt/format.h>

#include <charconv>
#include <climits>
#include <cmath>
#include <optional>

#include "engine/core/log.h"

namespace engine {
namespace {

template <typename T>
std::optional<T> Parse(const std::string& text) {
  // from_chars stops at the first character it cannot use, so the end check is what rejects
  // "12abc" or a trailing space.
  T v{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

std::optional<double> Number(const StoredValue::Raw& raw) {
  if (auto* i = std::get_if<int64_t>(&raw)) return static_cast<double>(*i);
  if (auto* d = std::get_if<double>(&raw)) return *d;
  if (auto* t = std::get_if<std::string>(&raw)) return Parse<double>(*t);
  return std::nullopt;
}

// The whole number a value holds exactly: an integer, an integral real, a text of either.
std::optional<int64_t> Whole(const StoredValue::Raw& raw) {
  if (auto* i = std::get_if<int64_t>(&raw)) return *i;
  // Integer text is parsed as an integer first, since a detour through double would round values
  // beyond 2^53. "7.0" fails here and goes on to Number.
  if (auto* t = std::get_if<std::string>(&raw))
    if (auto i = Parse<int64_t>(*t)) return i;
  std::optional<double> real = Number(raw);
  // Within 2^53 a real that equals a whole number is that number exactly.
  if (!real || std::fabs(*real) > 9007199254740992.0 || std::trunc(*real) != *real) return {};
  // The cast is in range: infinity fails the size test above, and NaN fails the trunc test because
  // it never equals itself.
  return static_cast<int64_t>(*real);
}

void Warn(std::string_view key, std::string_view wanted, const StoredValue::Raw& raw,
          const std::string& outcome, StoredValue::Warned& warned) {
  // emplace reports false when the key is already in the set, which ends repeat warnings before
  // any text is built.
  if (!warned.emplace(key).second) return;
  Log::Warning("Preferences: \"" + std::string(key) + "\" holds " + StoredValue::Describe(raw) +
               " where " + std::string(wanted) + " belongs; " + outcome);
}

}  // namespace

std::string StoredValue::Describe(const Raw& raw) {
  if (auto* i = std::get_if<int64_t>(&raw)) return "the integer " + std::to_string(*i);
  if (auto* d = std::get_if<double>(&raw)) return fmt::format("the real {}", *d);
  if (auto* t = std::get_if<std::string>(&raw)) return "the text '" + t->substr(0, 40) + "'";
  return "bytes or NULL";
}

int StoredValue::ReadInt(std::string_view key, const Raw& raw, int defaultValue, Warned& warned) {
  std::optional<int64_t> whole = Whole(raw);
  // The range is tested before narrowing: 5000000000 is above INT_MAX, so it becomes the default
  // and not a wrapped number.
  bool fits = whole && *whole >= INT_MIN && *whole <= INT_MAX;
  if (fits && std::holds_alternative<int64_t>(raw)) return static_cast<int>(*whole);
  if (fits) {
    Warn(key, "an integer", raw, "read as " + std::to_string(*whole), warned);
    return static_cast<int>(*whole);
  }
  Warn(key, "a 32-bit integer", raw, "read as the default", warned);
  return defaultValue;
}

float StoredValue::ReadFloat(std::string_view key, const Raw& raw, float defaultValue,
                             Warned& warned) {
  std::optional<double> number = Number(raw);
  // A real is narrowed to float without a warning, even where that rounds it.
  if (number && std::holds_alternative<double>(raw)) return static_cast<float>(*number);
  if (number) {
    Warn(key, "a real", raw, fmt::format("read as {}", static_cast<float>(*number)), warned);
    return static_cast<float>(*number);
  }
  Warn(key, "a real", raw, "read as the default", warned);
  return defaultValue;
}

std::string StoredValue::ReadString(std::string_view key, const Raw& raw,
                                    std::string_view defaultValue, Warned& warned) {
  if (auto* t = std::get_if<std::string>(&raw)) return *t;
  Warn(key, "a text", raw, "read as the default", warned);
  return std::string(defaultValue);
}

}  // namespace engine
