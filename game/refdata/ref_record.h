#pragma once
// RefRecord<T>: what every record class of a shipped table shares: its typed table `cacheMap`
// (integer key -> record, in row order, filled at start-up and emptied when the last World
// ends), the lookup GetRef, and its class name for messages.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "game/refdata/ref_base.h"
#include "game/refdata/table_info.h"

namespace game {

template <typename T>
class RefRecord : public RefBase {
 public:
  static inline engine::ResetWithWorlds<RefTable<int32_t, T>> cacheMap;

  // The record under `key`, or nullptr after "error <Class> key:<key>" when there is none.
  static std::shared_ptr<T> GetRef(int32_t key) {
    auto it = cacheMap.find(key);
    if (it == cacheMap.end()) {
      engine::Log::Error("error " + std::string(engine::TypeNameOf<T>()) +
                         " key:" + std::to_string(key));
      return nullptr;
    }
    return it->second;
  }

  std::string_view ClassName() const override { return engine::TypeNameOf<T>(); }
};

}  // namespace game
