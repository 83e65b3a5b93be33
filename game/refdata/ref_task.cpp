/*
 * Fills one task record from a table row, reading each cell by column name.
 */
#include "game/refdata/ref_task.h"

namespace game {

void RefTask::LoadByLine(const TableRow& row, int32_t number) {
  RefBase::LoadByLine(row, number);
  TaskId = GetInt("TaskId");
  TaskType = GetEnum<game::TaskType>("TaskType");
  Condition = GetInt("Condition");
}

}  // namespace game
