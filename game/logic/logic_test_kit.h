#pragma once
// For the progression tests: a headless World on an in-memory store, tables built in the test,
// a recorder of the bus messages the managers send, and a store that refuses writes on demand.
// Each test starts from an empty bus and empty tables, even when several run in one process.

#include <gtest/gtest.h>

#include <any>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/memory_prefs.h"
#include "engine/platform/prefs.h"
#include "engine/testing/stage.h"
#include "game/framework/send.h"
#include "game/logic/shop_item_state.h"
#include "game/refdata/ref_shop.h"
#include "game/refdata/ref_sign.h"
#include "game/refdata/ref_task.h"

namespace game::testkit {

// "GoldChange 5 105", "TaskValueChange SignInDay", "UnLockItemSuccess CanUse".
class BusRecorder {
 public:
  explicit BusRecorder(std::initializer_list<SendType> types) {
    for (SendType type : types)
      Send::RegisterMsg(type, BroadcastCallBack::FromFunction([this, type](Args& objs) {
                          std::string line = SendTypeName(type);
                          for (auto& a : objs) line += " " + Describe(a);
                          lines.push_back(line);
                        }));
  }
  std::vector<std::string> lines;

 private:
  static std::string Describe(const std::any& a) {
    if (auto* v = std::any_cast<int>(&a)) return std::to_string(*v);
    if (auto* v = std::any_cast<TaskType>(&a)) return EnumText(*v);
    if (auto* v = std::any_cast<ShopItemState>(&a)) {
      switch (*v) {
        case ShopItemState::InUse:
          return "InUse";
        case ShopItemState::CanUse:
          return "CanUse";
        case ShopItemState::Lock:
          return "Lock";
      }
    }
    return "?";
  }
};

inline void AddTask(int id, TaskType type, int condition) {
  auto r = std::make_shared<RefTask>();
  r->TaskId = id;
  r->TaskType = type;
  r->Condition = condition;
  RefTask::cacheMap[id] = r;
}

inline void AddShop(int id, UnLockType type, int param, std::string desc = "") {
  auto r = std::make_shared<RefShop>();
  r->ItemId = id;
  r->UnLockType = type;
  r->Param = param;
  r->Desc = std::move(desc);
  RefShop::cacheMap[id] = r;
}

inline void AddSign(int day, int rewardNum, RewardType type = RewardType::Coin) {
  auto r = std::make_shared<RefSign>();
  r->Day = day;
  r->RewardType = type;
  r->RewardNum = rewardNum;
  RefSign::cacheMap[day] = r;
}

// Refuses every write, or only those whose keys start with `refused`; counts the commits made.
class RefusingPrefs : public engine::MemoryPrefs {
 public:
  bool refusing = false;
  std::string refused;  // empty: every key
  int commits = 0;

  bool SetInt(std::string_view key, int value) override {
    return Refuses(key) ? Refuse() : (++commits, MemoryPrefs::SetInt(key, value));
  }
  bool SetString(std::string_view key, std::string_view value) override {
    return Refuses(key) ? Refuse() : (++commits, MemoryPrefs::SetString(key, value));
  }
  bool Commit(const engine::PrefsBatch& batch) override {
    for (auto& w : batch.writes())
      if (Refuses(w.key)) return Refuse();
    ++commits;
    return MemoryPrefs::Commit(batch);
  }

 private:
  bool Refuses(std::string_view key) const {
    return refusing && (refused.empty() || key.starts_with(refused));
  }
  bool Refuse() {
    // The refusal itself, logged as a real store logs it: once per burst.
    writable = false;
    bool ok = MemoryPrefs::SetInt("", 0);
    writable = true;
    return ok;
  }
};

class LogicTest : public testing::Test {
 protected:
  LogicTest() { engine::Prefs::Use(stage_.world(), std::make_unique<engine::MemoryPrefs>()); }
  engine::Prefs& prefs() { return engine::Prefs::Of(stage_.world()); }
  // Puts a store that refuses writes on demand in place of the in-memory one.
  RefusingPrefs* UseRefusingPrefs() {
    return static_cast<RefusingPrefs*>(
        &engine::Prefs::Use(stage_.world(), std::make_unique<RefusingPrefs>()));
  }
  engine::LogCapture& log() { return stage_.log(); }

  engine::Stage stage_;
};

}  // namespace game::testkit
