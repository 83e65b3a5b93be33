#pragma once
// The name table of an enumeration read from the tables. Each such enum specialises EnumTable
// once, and that one table serves parsing cells, printing values and naming the type:
//
//   template <> struct EnumTable<RewardType> {
//     static constexpr std::string_view typeName = "RewardType";
//     static constexpr std::array<EnumMember<RewardType>, 2> members{{{"Coin", ...}, ...}};
//   };
//
// A cell names a member (letter case ignored) or gives a number; a number is taken as the
// enum's value whether or not a member bears it.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/refdata/value_text.h"

namespace game {

template <typename E>
struct EnumMember {
  std::string_view name;
  E value;
};

template <typename E>
struct EnumTable;

template <typename E>
concept TableEnum = std::is_enum_v<E> && requires {
  { EnumTable<E>::typeName } -> std::convertible_to<std::string_view>;
  EnumTable<E>::members;
};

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

// The member's name, or the number when no member has the value.
template <TableEnum E>
std::string EnumText(E value) {
  for (const EnumMember<E>& member : EnumTable<E>::members)
    if (member.value == value) return std::string(member.name);
  return std::to_string(static_cast<std::underlying_type_t<E>>(value));
}

}  // namespace game
