/*
 * Reads one table's edited text into a new map and swaps that in for the live one once the read
 * has passed. Reload picks the live map by name; ReloadInto then parses the text, builds the
 * records, logs the lint findings and decides. Until the final move the live map is only read.
 */
#include "game/refdata/ref_table_reload.h"

#include <fmt/format.h>

#include <set>

#include "engine/core/log.h"
#include "game/refdata/d2_table_mgr.h"
#include "game/refdata/ref_shop.h"
#include "game/refdata/ref_sign.h"
#include "game/refdata/ref_task.h"
#include "game/refdata/table_lint.h"

namespace game {
namespace {

template <typename TValue>
bool ReloadInto(RefTable<int32_t, TValue>& live, const std::string& name, const engine::Asset& text,
                std::string& error) {
  // Has to exist before the load starts: the errors it counts decide below whether the new records
  // are used.
  engine::LogCapture log;
  TableInfo info = D2TableMgr::LoadTable(&text, 2, 3);
  // A text with no rows at all lost its field line or its rows: half an edit, not a table.
  if (info.empty() && !live.empty()) {
    error = "it has no rows (the field names go on line 2, the rows from line 3)";
    return false;
  }
  RefTable<int32_t, TValue> fresh;
  D2TableMgr::LoadByTable(fresh, info);
  // Ids from the live task table, so an edited shop is checked against the tasks the game holds
  // now.
  std::set<int32_t> taskIds;
  for (const auto& [id, task] : RefTask::cacheMap) taskIds.insert(id);
  {
    engine::LogLimit limit(name + " table");
    for (const std::string& warning :
         TableLint::Check(name, info, name == "shop" ? &taskIds : nullptr))
      engine::Log::Warning(warning);
  }
  // Lint findings were logged as warnings, so they do not block the swap.
  if (size_t errors = log.Count(engine::LogLevel::Error); errors > 0) {
    error = fmt::format("{0} error(s) while reading it", errors);
    return false;
  }
  live = std::move(fresh);
  return true;
}

}  // namespace

// A name added here needs its own branch in Reload.
bool RefTableReload::IsTable(const std::string& name) {
  return name == "sign" || name == "shop" || name == "task";
}

bool RefTableReload::Reload(const std::string& name, const engine::Asset& text,
                            std::string& error) {
  if (name == "sign") return ReloadInto(RefSign::cacheMap, name, text, error);
  if (name == "shop") return ReloadInto(RefShop::cacheMap, name, text, error);
  if (name == "task") return ReloadInto(RefTask::cacheMap, name, text, error);
  error = "no table is named " + name;
  return false;
}

}  // namespace game
