#pragma once
// TaskType: the counter a task watches (column TaskType of the task table); each member's name is
// also the key of its counter in the preference store.

#include "game/refdata/enum_table.h"

namespace game {

enum class TaskType : int32_t {
  Nothing = 0,
  SignInDay = 1,
  GradeNum = 2,
  BestScore = 3,
  GameTimes = 4,
  ReliveTimes = 5,
};

constexpr auto NamesOf(TaskType) {
  return engine::MakeEnumNames<TaskType>("TaskType", {
                                                         {"Nothing", TaskType::Nothing},
                                                         {"SignInDay", TaskType::SignInDay},
                                                         {"GradeNum", TaskType::GradeNum},
                                                         {"BestScore", TaskType::BestScore},
                                                         {"GameTimes", TaskType::GameTimes},
                                                         {"ReliveTimes", TaskType::ReliveTimes},
                                                     });
}

}  // namespace game
