#include "game/refdata/ref_data_mgr.h"

#include <vector>

#include "engine/core/log.h"
#include "game/framework/co_delegator.h"
#include "game/refdata/ref_shop.h"
#include "game/refdata/ref_sign.h"
#include "game/refdata/ref_task.h"

namespace game {

engine::Routine RefDataMgr::Init() {
  engine::Log::Info("RefDataMgr Init Start!!!");
  // Created now, started one at a time: each table is read fully before the next begins.
  std::vector<engine::Routine> tables;
  tables.push_back(Co_LoadGeneric<int32_t, RefSign>(RefSign::cacheMap));
  tables.push_back(Co_LoadGeneric<int32_t, RefShop>(RefShop::cacheMap));
  tables.push_back(Co_LoadGeneric<int32_t, RefTask>(RefTask::cacheMap));
  for (size_t index = 0; index < tables.size(); ++index) {
    engine::TaskHandle handle = CoDelegator::StartTask(tables[index]);
    co_yield engine::Wait::Task(handle);
  }
  engine::Log::Info("RefDataMgr Init End!!!");
}

}  // namespace game
