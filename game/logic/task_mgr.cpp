/*
 * Keeps one task object per table row and moves tasks to completion as counters change.
 * TaskValueChange stores a counter and announces its type; the message comes back to
 * OnTaskValueChange, registered in Init, which refreshes the tasks of that type. AddValue only
 * fills a batch, so its caller must store the batch and then call AnnounceValue before the tasks
 * see the value.
 */
#include "game/logic/task_mgr.h"

#include <any>
#include <string>

#include "engine/core/log.h"
#include "game/framework/send.h"
#include "game/logic/local_save.h"

namespace game {

void TaskMgr::Init() {
  InitList();
  Send::RegisterMsg(SendType::TaskValueChange,
                    BroadcastCallBack::Of<&TaskMgr::OnTaskValueChange>(this));
}

void TaskMgr::Clear() {
  Send::UnregisterMsg(SendType::TaskValueChange,
                      BroadcastCallBack::Of<&TaskMgr::OnTaskValueChange>(this));
}

void TaskMgr::InitList() {
  // Destroys the old tasks, so pointers obtained from GetTaskInfo dangle after a rebuild.
  taskInfoList.clear();
  for (auto& [id, ref] : RefTask::cacheMap) taskInfoList.push_back(std::make_unique<TaskInfo>(ref));
}

void TaskMgr::OnTaskValueChange(Args& objs) {
  TaskType type = std::any_cast<TaskType>(objs.at(0));
  for (auto& task : taskInfoList)
    if (task->refTask->TaskType == type) task->Refresh();
}

bool TaskMgr::TaskValueChange(TaskType taskType, int value) {
  if (!LocalSave::SetInt(taskType, value)) return false;
  AnnounceValue(taskType);
  return true;
}

void TaskMgr::AddValue(TaskType taskType, int value, engine::PrefsBatch& batch) const {
  batch.SetInt(EnumText(taskType), value);
  AddCompletions(taskType, value, batch);
}

void TaskMgr::AnnounceValue(TaskType taskType) {
  Send::SendMsg(SendType::TaskValueChange, {taskType});
}

// Tests the value passed in, since the batch holding it is not stored yet. Tasks already Complete
// are skipped; with a Condition of 10, a value of 10 completes and 9 does not.
void TaskMgr::AddCompletions(TaskType taskType, int value, engine::PrefsBatch& batch) const {
  for (auto& task : taskInfoList)
    if (task->refTask->TaskType == taskType && task->taskState == TaskState::Doing &&
        value >= task->refTask->Condition)
      task->AddCompletion(batch);
}

bool TaskMgr::TaskHasComplete(int taskId) {
  TaskInfo* task = GetTaskInfo(taskId);
  if (!task) {
    engine::Log::Error("taskinfo is null:" + std::to_string(taskId));
    return false;
  }
  return task->taskState == TaskState::Complete;
}

TaskInfo* TaskMgr::GetTaskInfo(int taskId) {
  for (auto& task : taskInfoList)
    if (task->refTask->TaskId == taskId) return task.get();
  return nullptr;
}

}  // namespace game
