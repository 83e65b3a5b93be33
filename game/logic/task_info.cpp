/*
 * Keeps one task's state in step with the store. A refresh takes the completion flag first and the
 * counter second, and a Doing task whose counter meets its target commits its flag and the unlocks
 * together before memory changes or a message goes out.
 */
#include "game/logic/task_info.h"

#include "game/framework/send.h"
#include "game/logic/local_save.h"
#include "game/logic/shop_mgr.h"

namespace game {

TaskInfo::TaskInfo(std::shared_ptr<RefTask> ref) : refTask(std::move(ref)) {
  // A task found complete at its creation was announced in an earlier run.
  taskState = StoredComplete() ? TaskState::Complete : TaskState::Doing;
  Refresh();
}

std::string TaskInfo::CompleteKey() const {
  return LocalSave::ComposedKey(TASK_COMPLETE, refTask->TaskId);
}

bool TaskInfo::StoredComplete() const { return LocalSave::GetBool(CompleteKey(), false); }

void TaskInfo::Refresh() {
  bool stored = StoredComplete();
  // Has to be worked out before the next line overwrites taskState. In the constructor's refresh
  // the state already agrees with the flag, so nothing is sent.
  bool storedElsewhere = stored && taskState == TaskState::Doing;
  taskState = stored ? TaskState::Complete : TaskState::Doing;
  // SetCurValue looks at taskState, so the state must be settled by now, or a stored completion
  // would be committed and sent again.
  SetCurValue(LocalSave::GetInt(refTask->TaskType, 0));
  if (storedElsewhere) Send::SendMsg(SendType::TaskComplete, {refTask->TaskId});
}

void TaskInfo::SetCurValue(int value) {
  bool doing = taskState == TaskState::Doing;
  m_curValue = value;
  if (doing && value >= refTask->Condition) CompleteTask();
}

void TaskInfo::AddCompletion(engine::PrefsBatch& batch) const {
  LocalSave::SetBool(batch, CompleteKey(), true);
  ShopMgr::Instance().AddTaskUnlocks(refTask->TaskId, batch);
}

bool TaskInfo::CompleteTask() {
  engine::PrefsBatch batch;
  AddCompletion(batch);
  if (!LocalSave::Commit(batch)) return false;
  taskState = TaskState::Complete;
  // The counter read again; a complete task cannot complete twice.
  m_curValue = LocalSave::GetInt(refTask->TaskType, 0);
  Send::SendMsg(SendType::TaskComplete, {refTask->TaskId});
  return true;
}

}  // namespace game
