/*
 * Goes through the cells of a parsed table and turns each value that the game would lose or could
 * not use into one line of text. Check takes the key and integer columns from SchemaOf, makes the
 * key, number, enumeration and shop unlock checks row by row, and gathers the sign days for a
 * calendar pass at the end. It neither changes the table nor logs; the caller gets the lines. For
 * a shop, the caller supplies the known task ids, which TaskIds can collect from a parsed task
 * table.
 */
#include "game/refdata/table_lint.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <optional>

#include "game/refdata/reward_type.h"
#include "game/refdata/task_type.h"
#include "game/refdata/un_lock_type.h"
#include "game/refdata/value_text.h"

namespace game {
namespace {

using game::TableInfo;
using game::TableRow;
using game::ValueText;

struct Schema {
  const char* key;
  std::vector<const char*> integers;  // the key included
};

// Any name other than sign and shop is treated as task.
Schema SchemaOf(const std::string& name) {
  if (name == "sign") return {"Day", {"Day", "RewardNum"}};
  if (name == "shop") return {"ItemId", {"ItemId", "Param"}};
  return {"TaskId", {"TaskId", "Condition"}};
}

// Null means the row lacks the field, which differs from an empty cell. The pointer leads into the
// row and lasts no longer than it.
const std::string* Cell(const TableRow& row, const char* field) {
  auto it = row.find(field);
  return it == row.end() ? nullptr : &it->second;
}

// What the game makes of an integer cell, with the reason it loses the value when it does.
std::optional<std::string> IntegerLoss(const std::string& text) {
  if (ValueText::ToInt32(text)) return std::nullopt;
  // "3000000000" fails the 32-bit read but passes this one; "1.5" fails both.
  if (ValueText::ToInt64(text)) return "beyond a 32-bit integer";
  return "not a whole number";
}

// A number in an enumeration cell is taken as the value whether or not a member bears it
// ("UnLockType 7"), and the game only finds out when it acts on the row.
template <typename E>
std::optional<std::string> NoMember(const TableRow& row, const char* field) {
  const std::string* cell = Cell(row, field);
  if (!cell || cell->empty()) return std::nullopt;
  std::optional<E> value = ParseEnum<E>(*cell);
  if (!value) return std::nullopt;  // a name no member bears: the loader has said so
  for (const auto& member : EnumTable<E>::members)
    if (member.value == *value) return std::nullopt;
  // For UnLockType, "7" parses as the value 7 but matches none of 0, 1 and 2, so it ends up here.
  return fmt::format("{0} '{1}' is no {0} (the members are {2})", field, *cell, [] {
    std::string names;
    for (const auto& member : EnumTable<E>::members)
      names += (names.empty() ? "" : ", ") + std::string(member.name);
    return names;
  }());
}

std::optional<std::string> EnumWithoutMember(const std::string& schema, const TableRow& row) {
  if (schema == "sign") return NoMember<RewardType>(row, "RewardType");
  if (schema == "shop") return NoMember<UnLockType>(row, "UnLockType");
  return NoMember<TaskType>(row, "TaskType");
}

}  // namespace

std::set<int32_t> TableLint::TaskIds(const TableInfo& tasks) {
  std::set<int32_t> ids;
  for (const auto& [rowKey, row] : tasks) {
    const std::string* id = Cell(row, "TaskId");
    // A missing or unreadable id counts as 0, the key its record gets.
    ids.insert(id ? ValueText::ToInt32(*id).value_or(0) : 0);
  }
  return ids;
}

std::vector<std::string> TableLint::Check(const std::string& schema, const TableInfo& info,
                                          const std::set<int32_t>* taskIds) {
  std::vector<std::string> found;
  Schema s = SchemaOf(schema);
  std::map<int32_t, std::string> firstKeyText;  // record key -> the key text that made it
  std::set<int32_t> days;
  for (const auto& [rowKey, row] : info) {
    const std::string* keyCell = Cell(row, s.key);
    std::string keyText = keyCell ? *keyCell : "";
    std::optional<int32_t> key = ValueText::ToInt32(keyText);
    if (!key) {
      found.push_back(fmt::format("{0}: {1} '{2}' is {3}; the game files the row under {1} 0",
                                  schema, s.key, keyText,
                                  keyText.empty() ? "empty" : "not a 32-bit whole number"));
    }
    int32_t record = key.value_or(0);
    // emplace keeps the first text for a record, so with "5", "+5" and "05" both later rows are
    // reported against "5".
    auto [seen, fresh] = firstKeyText.emplace(record, keyText);
    if (!fresh) {
      found.push_back(fmt::format(
          "{0}: {1} '{2}' and '{3}' are the same record {4}; the game keeps only the later row",
          schema, s.key, seen->second, keyText, record));
    }
    for (const char* field : s.integers) {
      const std::string* cell = Cell(row, field);
      // The key has had its own finding above, and an absent field is skipped; an empty cell is
      // still checked.
      if (field == std::string(s.key) || !cell) continue;
      if (auto loss = IntegerLoss(*cell))
        found.push_back(fmt::format("{0}: {1} {2}: {3} '{4}' is {5}; the game reads 0", schema,
                                    s.key, keyText, field, *cell, *loss));
    }
    if (auto wrong = EnumWithoutMember(schema, row))
      found.push_back(fmt::format("{0}: {1} {2}: {3}; the game cannot act on the row", schema,
                                  s.key, keyText, *wrong));
    if (schema == "shop" && taskIds) {
      const std::string* type = Cell(row, "UnLockType");
      const std::string* param = Cell(row, "Param");
      // The cell may hold the member's name in any letter case or its number, 2.
      bool isTask = type && (ValueText::EqualsIgnoreCase(*type, "Task") || *type == "2");
      // An unreadable Param is looked up as task 0, since the game reads it as 0.
      int32_t taskId = param ? ValueText::ToInt32(*param).value_or(0) : 0;
      if (isTask && !taskIds->count(taskId))
        found.push_back(fmt::format(
            "shop: ItemId {0} is unlocked by task {1}, which the task table does not have; it "
            "can never be unlocked",
            keyText, taskId));
    }
    // The set sorts the days and drops repeats, which the gap search below relies on.
    if (schema == "sign") days.insert(record);
  }
  if (schema == "sign" && !days.empty()) {
    int32_t first = *days.begin();
    if (first != 1)
      found.push_back(fmt::format("sign: the calendar starts at day {0}, not day 1; {1}", first,
                                  first > 1
                                      ? "no day of it can ever be signed"
                                      : "the days before day 1 show as signed and pay nothing"));
    // Starting from the first day keeps a late start from being reported again as a gap; days
    // below 1 are passed over.
    int32_t expected = std::max(first, 1);
    for (int32_t day : days) {
      if (day < expected) continue;
      // With days 1, 2 and 5, expected is 3 when 5 comes up, giving "days 3 to 4"; with 1 and 3 it
      // gives "day 2".
      if (day > expected)
        found.push_back(
            fmt::format("sign: the calendar skips {0}; the days after it can never be signed",
                        day - 1 > expected ? fmt::format("days {0} to {1}", expected, day - 1)
                                           : fmt::format("day {0}", expected)));
      // Counting resumes after the day found, so each gap is reported once.
      expected = day + 1;
    }
  }
  return found;
}

}  // namespace game
