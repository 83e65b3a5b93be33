// Loading the three tables at start-up: order, counts, a missing table, the boot's wait, and the
// tables that ship with the game.
#include "game/refdata/ref_data_mgr.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/tasks/scheduler.h"
#include "engine/testing/stage.h"
#include "engine/testing/temp_assets.h"
#include "game/boot/launch.h"
#include "game/framework/co_delegator.h"
#include "game/refdata/ref_shop.h"
#include "game/refdata/ref_sign.h"
#include "game/refdata/ref_task.h"

namespace game {
namespace {

using engine::LogLevel;

// The table lines of the log, in order: start, end and load messages.
std::vector<std::string> TableLines(const engine::LogCapture& log) {
  std::vector<std::string> out;
  for (const auto& line : log.lines())
    if (line.text.starts_with("RefDataMgr") || line.text.starts_with("LoadTable") ||
        line.text.starts_with("Failed Load_RefData"))
      out.push_back(line.text);
  return out;
}

class TableLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Typed tables are process-wide; a test binary run by hand runs every test in one process.
    RefSign::cacheMap.clear();
    RefShop::cacheMap.clear();
    RefTask::cacheMap.clear();
  }
  engine::Stage& MakeStage() {
    stage = std::make_unique<engine::Stage>(engine::Stage::Options{.assetsDir = files.dir()});
    return *stage;
  }
  // Runs RefDataMgr.Init on the task host to its end; returns the frames it took.
  int RunInit() {
    engine::TaskHandle handle = CoDelegator::StartTask(RefDataMgr::Instance().Init());
    auto& scheduler = engine::Scheduler::Of(stage->world());
    int frames = 0;
    while (scheduler.IsRunning(handle) && frames < 100) {
      stage->Tick();
      ++frames;
    }
    EXPECT_FALSE(scheduler.IsRunning(handle));
    return frames;
  }

  engine::TempAssets files;
  std::unique_ptr<engine::Stage> stage;
};

TEST_F(TableLoadTest, LoadsSignShopTaskInOrderEachBeforeTheNext) {
  files.Write("refdata/sign.txt", "c\nDay\tRewardType\tRewardNum\n1\tCoin\t10\n2\tCoin\t20\n");
  files.Write("refdata/shop.txt", "c\nItemId\tUnLockType\tParam\tDesc\n0\tNone\t0\tfree\n");
  files.Write("refdata/task.txt", "c\nTaskId\tTaskType\tCondition\n1\tSignInDay\t3\n");
  MakeStage();
  RunInit();
  EXPECT_EQ(TableLines(stage->log()),
            (std::vector<std::string>{"RefDataMgr Init Start!!!", "LoadTable:<sign> end !!! cnt:2",
                                      "LoadTable:<shop> end !!! cnt:1",
                                      "LoadTable:<task> end !!! cnt:1", "RefDataMgr Init End!!!"}));
  EXPECT_EQ(stage->log().Count(LogLevel::Error), 0u);
  EXPECT_EQ(RefSign::cacheMap.at(2)->RewardNum, 20);
  EXPECT_EQ(RefTask::cacheMap.at(1)->TaskType, TaskType::SignInDay);
  EXPECT_EQ(RefDataMgr::pendings, 0);
}

TEST_F(TableLoadTest, MissingShopLeavesItEmptyAndTheOthersLoad) {
  files.Write("refdata/sign.txt", "c\nDay\tRewardType\tRewardNum\n1\tCoin\t10\n");
  files.Write("refdata/task.txt", "c\nTaskId\tTaskType\tCondition\n1\tBestScore\t\n");
  MakeStage();
  RunInit();
  EXPECT_EQ(TableLines(stage->log()),
            (std::vector<std::string>{"RefDataMgr Init Start!!!", "LoadTable:<sign> end !!! cnt:1",
                                      "Failed Load_RefData from refdata/shop",
                                      "LoadTable:<shop> end !!! cnt:0",
                                      "LoadTable:<task> end !!! cnt:1", "RefDataMgr Init End!!!"}));
  EXPECT_TRUE(RefShop::cacheMap.empty());
  EXPECT_EQ(RefTask::cacheMap.at(1)->Condition, 0);
}

TEST_F(TableLoadTest, LoadGenericLoadsAtOnce) {
  files.Write("refdata/task.txt", "c\nTaskId\tTaskType\tCondition\n1\tBestScore\t9\n");
  MakeStage();
  RefDataMgr::LoadGeneric(RefTask::cacheMap);
  EXPECT_EQ(TableLines(stage->log()), (std::vector<std::string>{"LoadTable:<task> start ...",
                                                                "LoadTable:<task> end !!! cnt:1"}));
  EXPECT_EQ(RefDataMgr::pendings, 0);
  EXPECT_EQ(RefTask::cacheMap.at(1)->Condition, 9);
}

TEST_F(TableLoadTest, BootLoadsTheShippedTablesCleanly) {
  stage = std::make_unique<engine::Stage>();
  stage->world().CreateObject("Boot")->Add<Launch>();
  ASSERT_TRUE(stage->TickUntil(
      [&] { return stage->log().Has(LogLevel::Info, "RefDataMgr Init End!!!"); }, 60));
  EXPECT_EQ(TableLines(stage->log()),
            (std::vector<std::string>{"RefDataMgr Init Start!!!", "LoadTable:<sign> end !!! cnt:7",
                                      "LoadTable:<shop> end !!! cnt:6",
                                      "LoadTable:<task> end !!! cnt:5", "RefDataMgr Init End!!!"}));
  // No error while the tables load; what the boot does around them is not this test's business.
  bool loading = false;
  for (const auto& line : stage->log().lines()) {
    if (line.text == "RefDataMgr Init Start!!!") loading = true;
    if (loading) {
      EXPECT_NE(line.level, LogLevel::Error) << line.text;
    }
    if (line.text == "RefDataMgr Init End!!!") loading = false;
  }

  // What the designers promised: days 1..7 with rising gold, a free item 0, and task items
  // that name tasks which exist.
  int day = 0, gold = 0;
  for (const auto& [key, sign] : RefSign::cacheMap) {
    EXPECT_EQ(key, ++day);
    EXPECT_GT(sign->RewardNum, gold);
    gold = sign->RewardNum;
  }
  ASSERT_TRUE(RefShop::cacheMap.contains(0));
  EXPECT_EQ(RefShop::cacheMap.at(0)->UnLockType, UnLockType::None);
  for (const auto& [id, item] : RefShop::cacheMap) {
    if (item->UnLockType == UnLockType::Task) {
      EXPECT_TRUE(RefTask::cacheMap.contains(item->Param)) << "shop item " << id;
    }
  }
}

}  // namespace
}  // namespace game
