#include "game/logic/task_info.h"

#include "game/framework/send.h"
#include "game/logic/local_save.h"

namespace game {

TaskInfo::TaskInfo(std::shared_ptr<RefTask> ref) : refTask(std::move(ref)) { Refresh(); }

void TaskInfo::Refresh() {
  bool done = LocalSave::GetBool(LocalSave::ComposedKey(TASK_COMPLETE, refTask->TaskId), false);
  taskState = done ? TaskState::Complete : TaskState::Doing;
  SetCurValue(LocalSave::GetInt(refTask->TaskType, 0));
}

void TaskInfo::SetCurValue(int value) {
  bool doing = taskState == TaskState::Doing;
  m_curValue = value;
  if (doing && value >= refTask->Condition) CompleteTask();
}

void TaskInfo::CompleteTask() {
  LocalSave::SetBool(LocalSave::ComposedKey(TASK_COMPLETE, refTask->TaskId), true);
  Refresh();
  Send::SendMsg(SendType::TaskComplete, {refTask->TaskId});
}

}  // namespace game
