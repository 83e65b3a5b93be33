#pragma once
// Cells that name an enumeration member. The name tables are the engine's (engine/core/
// enum_table.h): each enum the tables hold declares its NamesOf once, and that one table serves
// parsing cells, printing values and naming the type.
//
// A cell names a member (letter case ignored) or gives a number; a number is taken as the
// enum's value whether or not a member bears it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/enum_table.h"
#include "game/refdata/value_text.h"

namespace game {

using engine::EnumMember;
using engine::EnumTable;
using engine::EnumText;

template <typename E>
concept TableEnum = engine::NamedEnum<E>;

// The member named by `text` (letter case ignored) or given by its number; nothing when the text
// is neither. The text is expected trimmed.
template <TableEnum E>
std::optional<E> ParseEnum(std::string_view text) {
  if (text.empty()) return std::nullopt;
  char first = text.front();
  if ((first >= '0' && first <= '9') || first == '+' || first == '-') {
    std::optional<int32_t> number = ValueText::ToInt32(text);
    if (!number) return std::nullopt;
    return static_cast<E>(*number);
  }
  for (const EnumMember<E>& member : EnumTable<E>::members)
    if (ValueText::EqualsIgnoreCase(member.name, text)) return member.value;
  return std::nullopt;
}

}  // namespace game
