/*
 * Turns the text of a flag's value into numbers. Each reader passes its text to ReadAll, which
 * accepts it only if all of it is a number, and then checks the range. Malformed text and numbers
 * out of range, including those too big for the type, get separate messages, thrown through Fail.
 */
#include "app/flag_values.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string_view>
#include <system_error>

namespace app::flag_values {
namespace {

[[noreturn]] void Fail(const std::string& flag, std::string_view text, const std::string& why) {
  throw std::invalid_argument(flag + ": \"" + std::string(text) + "\" " + why);
}

// The whole text as a number of type T; false when it is not one or does not fit.
template <typename T>
std::errc ReadAll(std::string_view text, T& out) {
  if (text.empty()) return std::errc::invalid_argument;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // "12x" reads as 12 and stops at the x, and "0x10" reads as 0; the leftover text makes both
  // malformed.
  if (ec == std::errc() && end != text.data() + text.size()) return std::errc::invalid_argument;
  return ec;
}

}  // namespace

long WholeNumber(const std::string& flag, const std::string& text, long min, long max) {
  long n = 0;
  std::errc ec = ReadAll(text, n);
  if (ec == std::errc::invalid_argument) Fail(flag, text, "is not a whole number");
  // On overflow `n` is still 0, which may lie within the range, so the error code has to be tested
  // too.
  if (ec != std::errc() || n < min || n > max)
    Fail(flag, text,
         "is out of range (" + std::to_string(min) + " to " + std::to_string(max) + ")");
  return n;
}

uint64_t Unsigned64(const std::string& flag, const std::string& text) {
  uint64_t n = 0;
  // Caught first to give a negative number its own message.
  if (!text.empty() && text.front() == '-') Fail(flag, text, "is not a whole number >= 0");
  std::errc ec = ReadAll(text, n);
  if (ec == std::errc::invalid_argument) Fail(flag, text, "is not a whole number");
  if (ec != std::errc()) Fail(flag, text, "is out of range (0 to 18446744073709551615)");
  return n;
}

float Seconds(const std::string& flag, const std::string& text, float max) {
  float s = 0;
  std::errc ec = ReadAll(text, s);
  if (ec == std::errc::invalid_argument) Fail(flag, text, "is not a number of seconds");
  // "inf" and "nan" parse as floats and are stopped here.
  if (ec != std::errc() || !std::isfinite(s) || !(s > 0) || s > max) {
    char most[32];
    std::snprintf(most, sizeof most, "%g", max);
    Fail(flag, text, std::string("is out of range (more than 0, at most ") + most + ")");
  }
  return s;
}

void Size(const std::string& flag, const std::string& text, int maxSide, int& width, int& height) {
  // Splits at the first x, so "1x2x3" leaves "2x3", which is refused as malformed.
  auto x = text.find('x');
  if (x == std::string::npos) Fail(flag, text, "is not WIDTHxHEIGHT, such as 540x960");
  int sides[2] = {0, 0};
  std::string_view parts[2] = {std::string_view(text).substr(0, x),
                               std::string_view(text).substr(x + 1)};
  for (int i = 0; i < 2; ++i) {
    if (parts[i].empty() || parts[i].front() == '-' || parts[i].front() == '+' ||
        ReadAll(parts[i], sides[i]) == std::errc::invalid_argument)
      Fail(flag, text, "is not WIDTHxHEIGHT, such as 540x960");
    if (sides[i] < 1 || sides[i] > maxSide || ReadAll(parts[i], sides[i]) != std::errc())
      Fail(flag, text, "is out of range (each side 1 to " + std::to_string(maxSide) + " pixels)");
  }
  // Written only once both sides have passed, so a refusal leaves the caller's values unchanged.
  width = sides[0];
  height = sides[1];
}

}  // namespace app::flag_values
