#pragma once
// RefBase: the base of every record read from a table. While a row is being read (inside
// LoadByLine) the typed getters read its fields by name, with defaults and messages for missing
// or malformed cells. ParseValue converts one text to a value of a given type.

#include <fmt/format.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "game/refdata/enum_table.h"
#include "game/refdata/table_info.h"
#include "game/refdata/value_text.h"
#include "game/refdata/white_space.h"

namespace game {

class RefBase {
 public:
  virtual ~RefBase() = default;

  // The row being read; set by LoadByLine, cleared by ClearData. One slot for all record
  // classes: tables are read one after another.
  static inline const TableRow* lineValue = nullptr;
  // The row's number as LoadByTable counts it (first row 3); kept for messages.
  int32_t line = 0;

  virtual std::string GetFirstKeyName() const { return "refbase"; }
  virtual void LoadByLine(const TableRow& row, int32_t number);
  // The record's class name, as the column message names it.
  virtual std::string_view ClassName() const { return "RefBase"; }

  void ClearData() { lineValue = nullptr; }

  int32_t GetInt(std::string_view key) const;
  // As GetInt, for a cell whose value the game acts on at once (a task's target): an empty cell
  // reads 0, but one that holds no whole 32-bit number ("7.5", "99999999999") makes the row fail
  // (throws), rather than read as 0.
  int32_t GetWholeInt(std::string_view key) const;
  float GetFloat(std::string_view key) const;
  bool GetBool(std::string_view key) const;
  std::string GetString(std::string_view key) const;
  template <TableEnum E>
  E GetEnum(std::string_view key) const;
  // Elements separated by ";" in the cell.
  template <typename T>
  std::vector<T> GetList(std::string_view key) const;
  // Elements of a given text cut at `separator`.
  template <typename T>
  static std::vector<T> GetList(std::optional<std::string_view> text, char separator);

  // A value of type T, or nothing (after a message) when the text is missing or unreadable.
  // Supported: int32_t, int64_t, float, bool, std::string and the table enums; any other type
  // yields nothing without a message.
  template <typename T>
  static std::optional<T> ParseValue(std::optional<std::string_view> value);

  // The name of T as ParseValue's message gives it.
  template <typename T>
  static std::string_view TypeName();

 protected:
  // The cell of `key` in the current row, or nothing after the column message when the row has
  // no such field. Throws when no row is being read.
  const std::string* Cell(std::string_view key) const;
  void LogColumn(std::string_view key, std::string_view cell) const;

 private:
  static void LogParseFailure(std::string_view type, std::string_view value, std::string_view why);
};

template <TableEnum E>
E RefBase::GetEnum(std::string_view key) const {
  const std::string* cell = Cell(key);
  if (!cell) {
    throw std::runtime_error(fmt::format("{0} row {1}: field {2} is missing, so no {3} can be read",
                                         ClassName(), line, key, EnumTable<E>::typeName));
  }
  if (cell->empty()) return E{};
  if (std::optional<E> value = ParseEnum<E>(*cell)) return *value;
  engine::Log::Error(fmt::format("字段名{0}:填写错误 {1}枚举不存在{2}这个值, 将返回一个默认值", key,
                                 EnumTable<E>::typeName, *cell));
  return E{};
}

template <typename T>
std::vector<T> RefBase::GetList(std::string_view key) const {
  std::vector<T> list;
  const std::string* cell = Cell(key);
  if (!cell || cell->empty()) return list;
  std::string_view rest = *cell;
  while (true) {
    size_t cut = rest.find(';');
    std::optional<T> value = ParseValue<T>(rest.substr(0, cut));
    if (!value) LogColumn(key, *cell);
    list.push_back(value ? std::move(*value) : T{});
    if (cut == std::string_view::npos) break;
    rest.remove_prefix(cut + 1);
  }
  return list;
}

template <typename T>
std::vector<T> RefBase::GetList(std::optional<std::string_view> text, char separator) {
  std::vector<T> list;
  if (!text || text->empty()) {
    engine::Log::Error(fmt::format("原字符串{0}：为空", text.value_or("")));
    return list;
  }
  std::string_view rest = *text;
  while (true) {
    size_t cut = rest.find(separator);
    std::optional<T> value = ParseValue<T>(rest.substr(0, cut));
    if (!value) engine::Log::Error(fmt::format("字符串转换失败,原字符串为{0}", *text));
    list.push_back(value ? std::move(*value) : T{});
    if (cut == std::string_view::npos) break;
    rest.remove_prefix(cut + 1);
  }
  return list;
}

template <typename T>
std::string_view RefBase::TypeName() {
  if constexpr (TableEnum<T>) {
    return EnumTable<T>::typeName;
  } else if constexpr (std::is_same_v<T, int32_t>) {
    return "int32";
  } else if constexpr (std::is_same_v<T, int64_t>) {
    return "int64";
  } else if constexpr (std::is_same_v<T, float>) {
    return "float";
  } else if constexpr (std::is_same_v<T, bool>) {
    return "bool";
  } else if constexpr (std::is_same_v<T, std::string>) {
    return "string";
  } else {
    return engine::TypeNameOf<T>();
  }
}

template <typename T>
std::optional<T> RefBase::ParseValue(std::optional<std::string_view> value) {
  if (!value) {
    LogParseFailure(TypeName<T>(), "", "there is no text");
    return std::nullopt;
  }
  if (value->empty()) {
    if constexpr (std::is_default_constructible_v<T>)
      return T{};
    else
      return std::nullopt;
  }
  std::string_view t = WhiteSpace::Trim(*value);
  std::optional<T> parsed;
  std::string_view why;
  if constexpr (TableEnum<T>) {
    parsed = ParseEnum<T>(t);
    why = "no member has this name or number";
  } else if constexpr (std::is_same_v<T, std::string>) {
    return std::string(t);
  } else if constexpr (std::is_same_v<T, float>) {
    parsed = t.empty() || t == "0" ? std::optional<float>(0.0f) : ValueText::ToFloat(t);
    why = "not a decimal number";
  } else if constexpr (std::is_same_v<T, int32_t>) {
    parsed = t.empty() ? std::optional<int32_t>(0) : ValueText::ToInt32(t);
    why = "not a 32-bit integer";
  } else if constexpr (std::is_same_v<T, bool>) {
    parsed = ValueText::ToBool(t);
    why = "neither true nor false";
  } else if constexpr (std::is_same_v<T, int64_t>) {
    parsed = ValueText::ToInt64(t);
    why = "not a 64-bit integer";
  } else {
    return std::nullopt;
  }
  if (!parsed) LogParseFailure(TypeName<T>(), t, why);
  return parsed;
}

}  // namespace game
