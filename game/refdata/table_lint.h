#pragma once
// TableLint: what a table loses on its way into the game's records, found before the game loses
// it. Each finding is one line for "warning: ...":
//   - rows whose keys collapse into one record ("5" and "+5"; empty or not a whole number, which
//     the game files under 0): the game keeps only the last of them;
//   - integer cells beyond 32 bits, or not whole numbers, which the game reads as 0;
//   - shop Task items whose Param names no task of the task table;
//   - enumeration cells holding a number no member bears (UnLockType 7);
//   - a sign-in calendar that does not start at day 1 or skips days: the days after a gap can
//     never be signed.

#include <set>
#include <string>
#include <vector>

#include "game/refdata/table_info.h"

namespace game {

class TableLint {
 public:
  // `schema` is sign, shop or task. `taskIds`, for shop, are the ids of the task table (null:
  // no task table to check against).
  static std::vector<std::string> Check(const std::string& schema, const game::TableInfo& info,
                                        const std::set<int32_t>* taskIds);
  // The record keys of a task table, as the game reads them.
  static std::set<int32_t> TaskIds(const game::TableInfo& tasks);
};

}  // namespace game
