#pragma once
// D2TableMgr: tab-separated table texts to table infos, and table infos to typed tables.
//
// Text format: lines end at line feeds (empty pieces are dropped and not numbered); blank lines
// are skipped but numbered; line `fieldLine` holds the field names, lines from `contentLine` on
// are rows, every other line is free text. Cells are cut at tabs and trimmed; the row key is the
// row's first piece as written. Faults are logged and parsing goes on: a caller always gets a
// table info, possibly empty.

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/assets/resources.h"
#include "engine/core/component.h"
#include "engine/core/log.h"
#include "game/refdata/enum_table.h"
#include "game/refdata/ref_base.h"
#include "game/refdata/table_info.h"
#include "game/refdata/value_text.h"

namespace game {

class D2TableMgr {
 public:
  D2TableMgr() = delete;

  // An empty table info, silently, when there is no asset (its loader has reported that).
  static TableInfo LoadTable(const engine::Asset* tableText, int32_t fieldLine,
                             int32_t contentLine);
  static TableInfo LoadTableByText(std::string_view tableName, std::string_view tableText,
                                   int32_t fieldLine, int32_t contentLine);

  // Reads every row of `info` into `table`, in order; a row that fails is reported and skipped.
  template <typename TKey, typename TValue>
  static bool LoadByTable(RefTable<TKey, TValue>& table, const TableInfo& info);
  // One record from one row; throws when the row cannot be read, leaving `table` as it was.
  template <typename TKey, typename TValue>
  static void LoadGenericLineBySelf(RefTable<TKey, TValue>& table, const TableRow& row,
                                    int32_t number);

  // The name a record type's table goes by: the class name without its first three
  // characters, in lower case (RefShop reads the table shop).
  template <typename TValue>
  static std::string ShortName();

 private:
  template <typename TKey>
  static TKey MakeKey(const std::string& keyName, const std::string* keyText);
};

template <typename TValue>
std::string D2TableMgr::ShortName() {
  std::string_view cls = engine::TypeNameOf<TValue>();
  std::string name(cls.substr(std::min<size_t>(3, cls.size())));
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

template <typename TKey>
TKey D2TableMgr::MakeKey(const std::string& keyName, const std::string* keyText) {
  if constexpr (std::is_same_v<TKey, int32_t>) {
    // Unreadable integer keys file their rows under 0, silently.
    return keyText ? ValueText::ToInt32(*keyText).value_or(0) : 0;
  } else if constexpr (std::is_same_v<TKey, std::string>) {
    return keyText ? *keyText : std::string();
  } else if constexpr (TableEnum<TKey>) {
    if (!keyText) throw std::runtime_error("the row has no key field " + keyName);
    std::optional<TKey> key = ParseEnum<TKey>(*keyText);
    if (!key) {
      throw std::runtime_error(fmt::format("the key {0} of field {1} is not a member of {2}",
                                           *keyText, keyName, EnumTable<TKey>::typeName));
    }
    return *key;
  } else {
    return TKey{};
  }
}

template <typename TKey, typename TValue>
void D2TableMgr::LoadGenericLineBySelf(RefTable<TKey, TValue>& table, const TableRow& row,
                                       int32_t number) {
  static_assert(std::is_base_of_v<RefBase, TValue>, "records derive from RefBase");
  auto record = std::make_shared<TValue>();
  const std::string keyName = record->GetFirstKeyName();
  auto field = row.find(keyName);
  const std::string* keyText = field == row.end() ? nullptr : &field->second;
  TKey key = MakeKey<TKey>(keyName, keyText);
  try {
    record->LoadByLine(row, number);
  } catch (...) {
    // The row slot points into the caller's row; it must not outlive a failed read.
    record->ClearData();
    throw;
  }
  record->ClearData();
  if constexpr (std::is_same_v<TKey, std::string>) {
    if (!keyText) throw std::runtime_error("the row has no key field " + keyName);
  }
  table.insert_or_assign(std::move(key), std::move(record));
}

template <typename TKey, typename TValue>
bool D2TableMgr::LoadByTable(RefTable<TKey, TValue>& table, const TableInfo& info) {
  const std::string name = ShortName<TValue>();
  int32_t number = 3;
  {
    // A table of 100,000 bad rows is one fault: its first messages show, the rest are counted.
    engine::LogLimit limit(fmt::format("table {0}", name));
    for (const auto& [rowKey, row] : info) {
      try {
        LoadGenericLineBySelf(table, row, number);
      } catch (const std::exception& e) {
        engine::Log::Error(e.what());
        engine::Log::Error(fmt::format(
            "{0}表第{1}行解析错误 字段填写错误或是枚举不存在或是存在空行", name, number));
      }
      ++number;
    }
  }
  engine::Log::Info(fmt::format("LoadTable:<{0}> end !!! cnt:{1}", name, table.size()));
  return true;
}

}  // namespace game
