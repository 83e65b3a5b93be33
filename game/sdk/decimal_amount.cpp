#include "game/sdk/decimal_amount.h"

namespace game {

std::string DecimalAmount::Text() const {
  // Digits of the magnitude, computed unsigned so that the lowest int64 has them too.
  uint64_t magnitude = units < 0 ? 0 - static_cast<uint64_t>(units) : static_cast<uint64_t>(units);
  std::string digits = std::to_string(magnitude);
  size_t places = scale > 0 ? static_cast<size_t>(scale) : 0;
  if (digits.size() <= places) digits = std::string(places + 1 - digits.size(), '0') + digits;
  size_t whole = digits.size() - places;
  std::string out = units < 0 ? "-" : "";
  out.append(digits, 0, whole);
  if (places > 0) out.append(".").append(digits, whole, places);
  return out;
}

}  // namespace game
