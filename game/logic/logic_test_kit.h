#pragma once
// For the progression tests: a headless World on an in-memory store, tables built in the test,
// and a recorder of the bus messages the managers send. Each test starts from an empty bus and
// empty tables, even when several run in one process.

#include <gtest/gtest.h>

#include <any>
#include <initializer_list>
#include <memory>
#include <string>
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

class LogicTest : public testing::Test {
 protected:
  LogicTest() { engine::Prefs::Use(stage_.world(), std::make_unique<engine::MemoryPrefs>()); }
  engine::Prefs& prefs() { return engine::Prefs::Of(stage_.world()); }
  engine::LogCapture& log() { return stage_.log(); }

  engine::Stage stage_;
};

}  // namespace game::testkit
