#pragma once
// StoredValue: reading a stored value as the kind a caller asks for. Every store answers the
// same way when a key holds another kind (a value edited in by hand with the sqlite3 shell): one
// warning per key and store naming what was found; a number, or a number written as text, that
// the asked kind holds exactly reads as that number; anything else reads as the default.

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class StoredValue {
 public:
  // What a store holds under a key: nothing readable (NULL, bytes), an integer of any width, a
  // real, a text.
  using Raw = std::variant<std::monostate, int64_t, double, std::string>;

  // Keys already warned about, per store.
  using Warned = std::set<std::string, std::less<>>;

  static int ReadInt(std::string_view key, const Raw& raw, int defaultValue, Warned& warned);
  static float ReadFloat(std::string_view key, const Raw& raw, float defaultValue, Warned& warned);
  static std::string ReadString(std::string_view key, const Raw& raw, std::string_view defaultValue,
                                Warned& warned);
  // "the integer 5000000000", "the real 5000.5", "the text '5000'", "bytes or NULL".
  static std::string Describe(const Raw& raw);
};

}  // namespace engine
