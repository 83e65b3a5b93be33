#pragma once
// TaskState: a task is in progress until its counter first reaches its target.

#include <cstdint>

namespace game {

enum class TaskState : int32_t { Doing = 0, Complete = 1 };

}  // namespace game
