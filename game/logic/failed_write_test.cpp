// Progression on a store that refuses writes (a full disk, a save locked by another program):
// nothing is granted that is not stored, a failure burst is one error line, and operations that
// store several values store them in one commit.

#include <climits>

#include "game/logic/currency_mgr.h"
#include "game/logic/local_save.h"
#include "game/logic/logic_test_kit.h"
#include "game/logic/progression_boot.h"
#include "game/logic/score_mgr.h"
#include "game/logic/shop_mgr.h"
#include "game/logic/sign_mgr.h"
#include "game/logic/task_mgr.h"

namespace game {
namespace {

using namespace std::chrono_literals;
using engine::LogLevel;
using Lines = std::vector<std::string>;
using testkit::AddShop;
using testkit::AddSign;
using testkit::AddTask;
using testkit::RefusingPrefs;

class FailedWriteTest : public testkit::LogicTest {
 protected:
  FailedWriteTest() {
    store_ = UseRefusingPrefs();
    AddSign(1, 100);
    AddSign(2, 150);
    AddTask(1, TaskType::SignInDay, 1);
    AddTask(2, TaskType::BestScore, 50);
    AddShop(0, UnLockType::None, 0);
    AddShop(4, UnLockType::Task, 1);
    AddShop(5, UnLockType::Task, 2);
    AddShop(6, UnLockType::Gold, 500);
    SignMgr::Instance().today = [this] { return date_; };
  }
  void Boot() { InitProgression(); }
  ShopItemInfo& Item(int id) { return *ShopMgr::Instance().GetItemInfo(id); }
  TaskInfo& Task(int id) { return *TaskMgr::Instance().GetTaskInfo(id); }

  SignDate::Date date_ = 2026y / 12 / 23;
  RefusingPrefs* store_ = nullptr;
};

TEST_F(FailedWriteTest, ASignInThatCannotBeStoredGrantsNothingAndCanBeSignedOnceWritesWork) {
  Boot();
  testkit::BusRecorder bus{SendType::GoldChange, SendType::SignDayChange, SendType::TaskComplete,
                           SendType::UnLockItemSuccess};
  store_->refusing = true;
  EXPECT_FALSE(SignMgr::Instance().TrySign(1));
  EXPECT_FALSE(SignMgr::Instance().TrySign(1));
  EXPECT_FALSE(CurrencyMgr::Instance().SetGold(900));
  EXPECT_TRUE(bus.lines.empty());
  EXPECT_EQ(CurrencyMgr::Instance().Gold(), 0);
  EXPECT_EQ(SignMgr::Instance().SignDay(), 0);
  EXPECT_EQ(SignMgr::Instance().GetSignInfo(1)->signState, SignState::CanSign);
  EXPECT_EQ(Task(1).taskState, TaskState::Doing);
  EXPECT_EQ(log().Count(LogLevel::Error), 1u);  // one burst, one line

  store_->refusing = false;
  int before = store_->commits;
  EXPECT_TRUE(SignMgr::Instance().TrySign(1));
  EXPECT_EQ(store_->commits, before + 1);  // day, date, gold, task 1 and item 4: one commit
  // The shop hears of the task before this recorder does.
  EXPECT_EQ(bus.lines, (Lines{"UnLockItemSuccess CanUse", "TaskComplete 1", "SignDayChange 1",
                              "GoldChange 100 100"}));
  EXPECT_EQ(LocalSave::GetInt("Gold", 0), 100);
  EXPECT_EQ(Item(4).itemState, ShopItemState::CanUse);
  EXPECT_FALSE(SignMgr::Instance().TrySign(2));  // the same calendar day
  EXPECT_EQ(CurrencyMgr::Instance().Gold(), 100);
}

// The completion flag cannot be stored: the task stays Doing without completing again and again
// (which once overflowed the stack), sends nothing, and completes at a later refresh.
TEST_F(FailedWriteTest, ATaskWhoseCompletionCannotBeStoredStaysDoingUntilALaterRefresh) {
  AddTask(3, TaskType::GameTimes, 0);  // completes while the list is built
  store_->refused = "TaskComplete";
  store_->refusing = true;
  testkit::BusRecorder bus{SendType::TaskComplete, SendType::UnLockItemSuccess};
  Boot();
  EXPECT_EQ(Task(3).taskState, TaskState::Doing);
  EXPECT_TRUE(ScoreMgr::Instance().SetBestScore(60));  // the counter is stored, the flag is not
  EXPECT_EQ(Task(2).taskState, TaskState::Doing);
  EXPECT_EQ(Item(5).itemState, ShopItemState::Lock);
  EXPECT_TRUE(bus.lines.empty());
  // Two bursts: the stored best score in between ended the first.
  EXPECT_EQ(log().Count(LogLevel::Error), 2u);

  store_->refusing = false;
  EXPECT_TRUE(TaskMgr::Instance().TaskValueChange(TaskType::BestScore, 60));
  EXPECT_EQ(Task(2).taskState, TaskState::Complete);
  EXPECT_EQ(bus.lines, (Lines{"TaskComplete 2", "UnLockItemSuccess CanUse"}));
  EXPECT_TRUE(LocalSave::GetBool("UnLockItemId5", false));
}

TEST_F(FailedWriteTest, AnUnlockThatCannotBeStoredFailsAndLeavesTheItemLocked) {
  Boot();
  ASSERT_TRUE(CurrencyMgr::Instance().SetGold(600));
  testkit::BusRecorder bus{SendType::UnLockItemSuccess, SendType::UseItemChange};
  store_->refusing = true;
  EXPECT_EQ(Item(6).TryUnLockItem(), UnLockItemResult::Fail);
  EXPECT_EQ(Item(6).itemState, ShopItemState::Lock);
  EXPECT_FALSE(ShopMgr::Instance().SetUseItemId(6));
  EXPECT_EQ(ShopMgr::Instance().UseItemId(), 0);
  EXPECT_TRUE(bus.lines.empty());
  store_->refusing = false;
  EXPECT_EQ(Item(6).TryUnLockItem(), UnLockItemResult::Success);
  EXPECT_EQ(Item(6).itemState, ShopItemState::CanUse);
}

// A finished task whose item is locked (a run killed between the two by an older version, or a
// shop row added later) has the item unlocked at boot; nothing is sent when nothing changes.
TEST_F(FailedWriteTest, TheBootUnlocksTheItemsOfFinishedTasks) {
  LocalSave::SetBool("TaskComplete1", true);
  LocalSave::SetInt("SignInDay", 1);
  testkit::BusRecorder bus{SendType::TaskComplete, SendType::UnLockItemSuccess};
  Boot();
  EXPECT_EQ(Item(4).itemState, ShopItemState::CanUse);
  EXPECT_EQ(bus.lines, Lines{"UnLockItemSuccess CanUse"});
  bus.lines.clear();
  ShopMgr::Instance().UnLockFinishedTasks();
  EXPECT_TRUE(bus.lines.empty());
}

TEST_F(FailedWriteTest, GoldStopsAtTheLargestIntegerInsteadOfTurningNegative) {
  LocalSave::SetInt("Gold", INT_MAX - 50);
  Boot();
  EXPECT_TRUE(SignMgr::Instance().TrySign(1));
  EXPECT_EQ(CurrencyMgr::Instance().Gold(), INT_MAX);
  EXPECT_EQ(LocalSave::GetInt("Gold", 0), INT_MAX);
}

}  // namespace
}  // namespace game
