#include "game/refdata/white_space.h"

#include <cstdint>

namespace game {
namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Decodes the code point at `pos` strictly (no overlong forms, no surrogates, nothing above
// U+10FFFF). Returns its length, or 0 when the bytes there are not valid UTF-8.
size_t Decode(std::string_view text, size_t pos, char32_t& cp) {
  auto at = [&](size_t i) { return static_cast<unsigned char>(text[pos + i]); };
  unsigned char lead = at(0);
  size_t len = 0;
  char32_t min = 0;
  if (lead < 0x80) {
    cp = lead;
    return 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    len = 2, cp = lead & 0x1F, min = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    len = 3, cp = lead & 0x0F, min = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    len = 4, cp = lead & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (text.size() - pos < len) return 0;
  for (size_t i = 1; i < len; ++i) {
    if (!IsContinuation(at(i))) return 0;
    cp = (cp << 6) | (at(i) & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

bool IsWhiteCodePoint(char32_t cp) {
  if (cp == 0x20 || (cp >= 0x09 && cp <= 0x0D)) return true;
  if (cp < 0x85) return false;
  return cp == 0x85 || cp == 0xA0 || cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200A) ||
         cp == 0x2028 || cp == 0x2029 || cp == 0x202F || cp == 0x205F || cp == 0x3000;
}

// Length in bytes of the white-space code point at `pos`, or 0 when there is none there.
size_t WhiteAt(std::string_view text, size_t pos) {
  char32_t cp = 0;
  size_t len = Decode(text, pos, cp);
  return len != 0 && IsWhiteCodePoint(cp) ? len : 0;
}

// Length of the code point at `pos` when it is valid UTF-8, else 1 (a lone invalid byte).
size_t CodePointLength(std::string_view text, size_t pos) {
  char32_t cp = 0;
  size_t len = Decode(text, pos, cp);
  return len == 0 ? 1 : len;
}

}  // namespace

std::string_view WhiteSpace::Trim(std::string_view text) {
  size_t begin = 0;
  while (begin < text.size()) {
    size_t white = WhiteAt(text, begin);
    if (white == 0) break;
    begin += white;
  }
  // UTF-8 cannot be read backwards safely when it may be invalid, so walk forward and remember
  // where the last code point that is not white space ends.
  size_t end = begin;
  for (size_t pos = begin; pos < text.size();) {
    size_t white = WhiteAt(text, pos);
    if (white != 0) {
      pos += white;
    } else {
      pos += CodePointLength(text, pos);
      end = pos;
    }
  }
  return text.substr(begin, end - begin);
}

}  // namespace game
