#pragma once
// TaskMgr: one TaskInfo per row of the task table, in row order. When a counter's owner announces
// its task type (SendType::TaskValueChange), every task of that type reads its counter again.

#include <memory>
#include <vector>

#include "game/framework/broadcast_call_back.h"
#include "game/framework/singleton.h"
#include "game/logic/task_info.h"
#include "game/refdata/task_type.h"

namespace game {

class TaskMgr : public Singleton<TaskMgr> {
 public:
  std::vector<std::unique_ptr<TaskInfo>> taskInfoList;

  void Init();
  void Clear();
  // Building a task refreshes it, so a counter that already meets its target completes here.
  void InitList();
  // objs[0]: the TaskType whose counter changed.
  void OnTaskValueChange(Args& objs);
  // Replaces the counter of the type (it is not added to) and announces the type; false, with
  // nothing announced, when the counter could not be stored.
  bool TaskValueChange(TaskType taskType, int value);
  // Adds to `batch` the completions that the counter of `taskType` reaching `value` brings.
  void AddCompletions(TaskType taskType, int value, engine::PrefsBatch& batch) const;
  // Adds to `batch` the counter of `taskType` set to `value` and the completions it brings; once
  // the batch is stored, AnnounceValue(taskType) lets the tasks see it.
  void AddValue(TaskType taskType, int value, engine::PrefsBatch& batch) const;
  void AnnounceValue(TaskType taskType);
  // False, after "taskinfo is null:<id>", when no task has the id.
  bool TaskHasComplete(int taskId);
  TaskInfo* GetTaskInfo(int taskId);
};

}  // namespace game
