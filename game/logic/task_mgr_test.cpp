/*
 * Runs the task manager on a small task table and checks three things together: the stored values,
 * the state in memory and the TaskComplete messages in the order sent. Counters are changed either
 * through TaskValueChange or by writing the store and sending the message by hand, which separates
 * the write from the announcement.
 */
#include "game/logic/task_mgr.h"

#include "game/logic/logic_test_kit.h"

namespace game {
namespace {

using Lines = std::vector<std::string>;
using testkit::AddTask;

class TaskMgrTest : public testkit::LogicTest {
 protected:
  // Exists before a test body calls Init, so completions sent while the list is being built are
  // recorded too.
  testkit::BusRecorder bus_{SendType::TaskComplete};
  TaskMgr& tasks_ = TaskMgr::Instance();
};

TEST_F(TaskMgrTest, ATargetOfZeroOrLessCompletesOnceAtTheFirstBuildAndStaysCompleteAfter) {
  AddTask(1, TaskType::GameTimes, 0);
  // No counter is stored yet, so it reads as 0: 0 >= 0 and 0 >= -4 complete, 0 >= 1 does not.
  AddTask(2, TaskType::GameTimes, -4);
  AddTask(3, TaskType::GameTimes, 1);
  tasks_.Init();
  EXPECT_EQ(bus_.lines, (Lines{"TaskComplete 1", "TaskComplete 2"}));
  EXPECT_EQ(prefs().GetInt("TaskComplete1", 0), 1);

  tasks_.InitList();  // the next start: completed tasks come back complete and send nothing
  EXPECT_EQ(bus_.lines.size(), 2u);
  EXPECT_TRUE(tasks_.TaskHasComplete(1));
  EXPECT_FALSE(tasks_.TaskHasComplete(3));
}

TEST_F(TaskMgrTest, EachTaskOfTheAnnouncedTypeReadsTheSharedCounter) {
  AddTask(1, TaskType::SignInDay, 3);
  AddTask(2, TaskType::SignInDay, 7);
  AddTask(3, TaskType::BestScore, 3);
  tasks_.Init();
  prefs().SetInt("SignInDay", 3);
  prefs().SetInt("BestScore", 3);  // written but not announced: its task does not look
  // Task 1 completes at 3 >= 3; task 2 takes the 3 as well but stays Doing, since 3 < 7.
  Send::SendMsg(SendType::TaskValueChange, {TaskType::SignInDay});
  EXPECT_EQ(bus_.lines, (Lines{"TaskComplete 1"}));
  EXPECT_EQ(tasks_.GetTaskInfo(2)->taskState, TaskState::Doing);
  EXPECT_EQ(tasks_.GetTaskInfo(2)->CurValue(), 3);
  EXPECT_EQ(tasks_.GetTaskInfo(3)->CurValue(), 0);
}

TEST_F(TaskMgrTest, ACounterIsReplacedNotAddedToAndACompletionIsForGood) {
  AddTask(1, TaskType::GameTimes, 5);
  tasks_.Init();
  tasks_.TaskValueChange(TaskType::GameTimes, 5);
  // The counter falls below the target of 5, but the stored flag decides the state, so only the
  // number changes.
  tasks_.TaskValueChange(TaskType::GameTimes, 2);
  EXPECT_EQ(prefs().GetInt("GameTimes", 0), 2);
  EXPECT_EQ(tasks_.GetTaskInfo(1)->taskState, TaskState::Complete);
  EXPECT_EQ(tasks_.GetTaskInfo(1)->CurValue(), 2);
  EXPECT_EQ(bus_.lines, (Lines{"TaskComplete 1"}));
}

TEST_F(TaskMgrTest, Faults) {
  tasks_.Init();
  EXPECT_FALSE(tasks_.TaskHasComplete(99));
  EXPECT_TRUE(log().Has(engine::LogLevel::Error, "taskinfo is null:99"));
  // The 3 travels as an int, and the handler's exception passes through SendMsg to the sender.
  EXPECT_THROW(Send::SendMsg(SendType::TaskValueChange, {3}), std::bad_any_cast);
  tasks_.TaskValueChange(TaskType::ReliveTimes, 1);  // a type no task watches
  EXPECT_EQ(prefs().GetInt("ReliveTimes", 0), 1);
}

}  // namespace
}  // namespace game
