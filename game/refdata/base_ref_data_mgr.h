#pragma once
// BaseRefDataMgr<T>: loading tables from the resource folder ("refdata/" + table name) into
// typed tables, either as a resumable task (Co_LoadGeneric) or at once (LoadGeneric).

#include <fmt/format.h>

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/tasks/routine.h"
#include "game/framework/local_asset_mgr.h"
#include "game/framework/singleton.h"
#include "game/refdata/d2_table_mgr.h"
#include "game/refdata/ref_base.h"
#include "game/refdata/table_info.h"

namespace game {

template <typename T>
class BaseRefDataMgr : public Singleton<T> {
 public:
  // Table loads begun by this manager and not finished yet.
  static inline int32_t pendings = 0;

  // Loads the table of TValue into `table` when started; ends once no load is pending.
  template <typename TKey, typename TValue>
  static engine::Routine Co_LoadGeneric(RefTable<TKey, TValue>& table) {
    ++pendings;
    Load(table);
    while (pendings > 0) co_yield engine::Wait::NextFrame();
  }

  template <typename TKey, typename TValue>
  static void LoadGeneric(RefTable<TKey, TValue>& table) {
    ++pendings;
    engine::Log::Info(fmt::format("LoadTable:<{0}> start ...", D2TableMgr::ShortName<TValue>()));
    Load(table);
  }

  template <typename V>
  static std::optional<V> ParseValue(std::optional<std::string_view> value) {
    return RefBase::ParseValue<V>(value);
  }

 private:
  // The asset arrives in the callback, or nullptr after the loader has reported it missing.
  template <typename TKey, typename TValue>
  static void Load(RefTable<TKey, TValue>& table) {
    LocalAssetMgr::Instance().Load_RefData(D2TableMgr::ShortName<TValue>(),
                                           [&table](const engine::Asset* asset) {
                                             TableInfo info = D2TableMgr::LoadTable(asset, 2, 3);
                                             if (D2TableMgr::LoadByTable(table, info)) --pendings;
                                           });
  }
};

}  // namespace game
