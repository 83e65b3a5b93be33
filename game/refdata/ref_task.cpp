#include "game/refdata/ref_task.h"

namespace game {

void RefTask::LoadByLine(const TableRow& row, int32_t number) {
  RefBase::LoadByLine(row, number);
  TaskId = GetInt("TaskId");
  TaskType = GetEnum<game::TaskType>("TaskType");
  // A target read as 0 would complete the task, for good, at the next start.
  Condition = GetWholeInt("Condition");
}

}  // namespace game
