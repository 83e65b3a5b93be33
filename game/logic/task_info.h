#pragma once
// TaskInfo: one task of the task table. Its counter is the stored integer of its task type; the
// first time the counter reaches the target the task completes for good ("TaskComplete" + id)
// and SendType::TaskComplete [task id] is sent.

#include <memory>

#include "game/logic/task_state.h"
#include "game/refdata/ref_task.h"

namespace game {

class TaskInfo {
 public:
  static constexpr const char* TASK_COMPLETE = "TaskComplete";

  explicit TaskInfo(std::shared_ptr<RefTask> refTask);

  std::shared_ptr<RefTask> refTask;
  TaskState taskState = TaskState::Doing;

  // Reads the completion flag and the counter back from the store; may complete the task.
  void Refresh();
  int CurValue() const { return m_curValue; }
  void SetCurValue(int value);
  void CompleteTask();

 private:
  int m_curValue = 0;
};

}  // namespace game
