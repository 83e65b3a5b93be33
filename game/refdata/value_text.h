#pragma once
// ValueText: reads numbers and flags from cell texts, strictly and without locale. A text that
// is not wholly a value of the kind (stray characters, out of range) reads as nothing; callers
// choose their default and whether to report it. White space around the value is allowed.

#include <cstdint>
#include <optional>
#include <string_view>

namespace game {

class ValueText {
 public:
  // Optional sign, then ASCII decimal digits only: "007" is 7, "+5" is 5, "1.5" is nothing.
  static std::optional<int32_t> ToInt32(std::string_view text);
  static std::optional<int64_t> ToInt64(std::string_view text);
  // Decimal floating point: sign, digits, decimal point, exponent ("-1.5e3", ".5", "2.").
  static std::optional<float> ToFloat(std::string_view text);
  // "true" or "false" in any letter case; nothing else (not 1 or 0).
  static std::optional<bool> ToBool(std::string_view text);
  // ASCII letter case ignored; the tables' names are all ASCII.
  static bool EqualsIgnoreCase(std::string_view a, std::string_view b);
};

}  // namespace game
