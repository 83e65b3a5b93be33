#pragma once
// DecimalAmount: an exact decimal number, `units` × 10^-`scale` (4.99 is {499, 2}). Purchases
// are money: a binary float would not keep 4.99 exact.

#include <cstdint>
#include <string>

namespace game {

struct DecimalAmount {
  int64_t units = 0;
  int scale = 0;  // digits after the decimal point, 0 or more

  // The number in plain decimal notation: "4.99", "-0.05", "12".
  std::string Text() const;
  bool operator==(const DecimalAmount&) const = default;
};

}  // namespace game
