#pragma once
// The name table of an enumeration: one per enum, in the enum's own namespace, serving parsing,
// printing (logs, the bus trace, text keys) and the type's name. An enum gets its table from one
// function that argument-dependent lookup finds:
//
//   enum class WindowType : int32_t { Normal = 0, Modal = 1 };
//   constexpr auto NamesOf(WindowType) {
//     return engine::MakeEnumNames<WindowType>("WindowType", {{"Normal", WindowType::Normal},
//                                                             {"Modal", WindowType::Modal}});
//   }
//
//   EnumText(WindowType::Modal) == "Modal";  EnumFromName<WindowType>("Modal") == Modal

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

template <typename E>
struct EnumMember {
  std::string_view name;
  E value;
};

template <typename E, size_t N>
struct EnumNameList {
  std::string_view typeName;
  std::array<EnumMember<E>, N> members;
};

template <typename E, size_t N>
constexpr EnumNameList<E, N> MakeEnumNames(std::string_view typeName,
                                           const EnumMember<E> (&members)[N]) {
  EnumNameList<E, N> names{typeName, {}};
  for (size_t i = 0; i < N; ++i) names.members[i] = members[i];
  return names;
}

// An enum with a name table.
template <typename E>
concept NamedEnum = std::is_enum_v<E> && requires {
  NamesOf(E{});
};

template <NamedEnum E>
struct EnumTable {
  static constexpr auto names = NamesOf(E{});
  static constexpr std::string_view typeName = names.typeName;
  static constexpr auto members = names.members;
};

// The member's name, or an empty view when no member has the value.
template <NamedEnum E>
constexpr std::string_view EnumName(E value) {
  for (const EnumMember<E>& member : EnumTable<E>::members)
    if (member.value == value) return member.name;
  return {};
}

// The member's name, or the number in decimal when no member has the value.
template <NamedEnum E>
std::string EnumText(E value) {
  std::string_view name = EnumName(value);
  if (!name.empty()) return std::string(name);
  return std::to_string(static_cast<std::underlying_type_t<E>>(value));
}

// The member of exactly that name.
template <NamedEnum E>
constexpr std::optional<E> EnumFromName(std::string_view name) {
  for (const EnumMember<E>& member : EnumTable<E>::members)
    if (member.name == name) return member.value;
  return std::nullopt;
}

}  // namespace engine
