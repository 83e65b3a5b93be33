#pragma once
// White space as the tables see it: Unicode white space (the space separators, line and paragraph
// separators, tab, line feed, vertical tab, form feed, carriage return, U+0085) found by decoding
// UTF-8. Bytes that do not form valid UTF-8 are kept as they are and never count as white space.

#include <string_view>

namespace game {

class WhiteSpace {
 public:
  // The text without the white space at both ends.
  static std::string_view Trim(std::string_view text);
  // True when the text holds nothing but white space (or nothing at all).
  static bool IsBlank(std::string_view text) { return Trim(text).empty(); }
};

}  // namespace game
