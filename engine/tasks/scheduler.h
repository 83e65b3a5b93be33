#pragma once
// Scheduler: steps routines once per frame. A started routine runs its first step at once,
// inside Start; later steps run when their wait has ended, never in the frame of the yield
// (except a wait for the frame's end). A fault inside a step is logged and ends that task only.
// A task with an owner ends when the owner is destroyed.

#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/world_system.h"
#include "engine/tasks/routine.h"

namespace engine {

class World;

class Scheduler : public WorldSystem {
 public:
  explicit Scheduler(World& world);
  // The World's scheduler, installed on first use.
  static Scheduler& Of(World& world);

  TaskHandle Start(Routine routine, Component* owner = nullptr);
  void Stop(TaskHandle handle);
  void Stop(const Routine& routine);
  void Stop(std::string_view name);
  bool IsRunning(TaskHandle handle) const;
  size_t runningCount() const;

  void Routines(World&) override;
  void FrameEnd(World&) override;

 private:
  struct Task {
    TaskHandle handle;
    Routine routine;
    Ref<Component> owner;
    bool hasOwner = false;
    bool ended = false;
    long yieldFrame = 0;
    double resumeAt = 0;
  };
  // Runs one step of the stored task and keeps what it decided.
  void StepTask(TaskHandle handle);
  // Runs one step; records the wait or ends the task.
  void Advance(Task& task);
  bool Ready(const Task& task, bool frameEnd) const;
  void Resume(bool frameEnd);
  Task* FindTask(TaskHandle handle);

  World& world_;
  std::vector<Task> tasks_;
  std::vector<TaskHandle> passHandles_;
  uint64_t nextId_ = 1;
  int depth_ = 0;  // Advance calls in progress; the list is compacted only at depth 0
};

}  // namespace engine
