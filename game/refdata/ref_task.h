#pragma once
// RefTask: one task (table task, keyed by TaskId): the counter it watches and its target.

#include "game/refdata/ref_record.h"
#include "game/refdata/task_type.h"

namespace game {

class RefTask : public RefRecord<RefTask> {
 public:
  int32_t TaskId = 0;
  game::TaskType TaskType = game::TaskType::Nothing;
  int32_t Condition = 0;

  std::string GetFirstKeyName() const override { return "TaskId"; }
  void LoadByLine(const TableRow& row, int32_t number) override;
};

}  // namespace game
