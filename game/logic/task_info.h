#pragma once
// TaskInfo: one task of the task table. Its counter is the stored integer of its task type; the
// first time the counter reaches the target the task completes for good ("TaskComplete" + id)
// and SendType::TaskComplete [task id] is sent.
//
// A completion is stored in one commit with the unlocks of the shop items that name the task, so
// that no kill can leave a finished task with its items locked. A completion that cannot be
// stored leaves the task Doing and is tried again at a later refresh, never within the same one.
// A completion stored by a larger commit (a sign-in) is announced when a refresh first sees it.

#include <memory>
#include <string>

#include "engine/platform/prefs.h"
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
  // False, with the task still Doing and nothing sent, when the completion could not be stored.
  bool CompleteTask();
  // Adds what completing the task stores: its flag and the unlocks of the items naming it.
  void AddCompletion(engine::PrefsBatch& batch) const;

 private:
  std::string CompleteKey() const;
  bool StoredComplete() const;

  int m_curValue = 0;
};

}  // namespace game
