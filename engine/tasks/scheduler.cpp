#include "engine/tasks/scheduler.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

Scheduler& Scheduler::Of(World& world) {
  if (auto* s = world.System<Scheduler>()) return *s;
  return *world.Install(std::make_unique<Scheduler>(world));
}

// Room for the tasks of a busy fight from the start: the lists only grow past it, so that the
// first crowd of effects or the first victory in play does not grow them.
constexpr size_t kTasksReserved = 256;

Scheduler::Scheduler(World& world) : world_(world) {
  tasks_.reserve(kTasksReserved);
  passHandles_.reserve(kTasksReserved);
}

TaskHandle Scheduler::Start(Routine routine, Component* owner) {
  TaskHandle handle{nextId_++};
  // The caller still gets a unique handle, but no task has it, so IsRunning reports false.
  if (!routine.valid()) return handle;
  Task task;
  task.handle = handle;
  task.routine = std::move(routine);
  task.owner.Reset(owner);
  task.hasOwner = owner != nullptr;
  tasks_.push_back(std::move(task));
  // Code up to the first co_yield has run before the caller receives the handle.
  StepTask(handle);
  return handle;
}

void Scheduler::StepTask(TaskHandle handle) {
  // The step runs on a copy: it may start other tasks and grow the list, which would move the
  // stored task. What the step decided is written back by handle afterwards.
  Task copy = *FindTask(handle);
  ++depth_;
  Advance(copy);
  --depth_;
  if (Task* stored = FindTask(handle)) {
    // The step may have stopped its own task through the stored entry; the OR keeps that mark,
    // which the copy never saw. The wait itself needs no writing back, since both copies share one
    // coroutine.
    stored->ended = stored->ended || copy.ended;
    stored->yieldFrame = copy.yieldFrame;
    stored->resumeAt = copy.resumeAt;
  }
}

Scheduler::Task* Scheduler::FindTask(TaskHandle handle) {
  for (auto& t : tasks_)
    if (t.handle == handle) return &t;
  return nullptr;
}

void Scheduler::Advance(Task& task) {
  try {
    if (!task.routine.Step()) {
      task.ended = true;
      return;
    }
  } catch (const std::exception& e) {
    Log::Error("task " +
               (task.routine.name().empty() ? std::string("<routine>") : task.routine.name()) +
               " failed: " + e.what());
    task.ended = true;
    return;
  } catch (...) {
    Log::Error("task " + task.routine.name() + " failed with an unknown fault");
    task.ended = true;
    return;
  }
  task.yieldFrame = world_.time().frameCount;
  const Wait& w = task.routine.wait();
  if (w.kind == Wait::Kind::Seconds) task.resumeAt = world_.time().time + w.seconds;
}

bool Scheduler::Ready(const Task& task, bool frameEnd) const {
  if (task.ended) return false;
  const Wait& w = task.routine.wait();
  if (frameEnd) return w.kind == Wait::Kind::FrameEnd;
  if (w.kind == Wait::Kind::FrameEnd) return false;
  if (world_.time().frameCount <= task.yieldFrame) return false;
  switch (w.kind) {
    case Wait::Kind::NextFrame:
      return true;
    case Wait::Kind::Seconds:
      return world_.time().time >= task.resumeAt;
    case Wait::Kind::Task:
      return !IsRunning(w.task);
    case Wait::Kind::FrameEnd:
      return false;
  }
  return false;
}

void Scheduler::Resume(bool frameEnd) {
  // Tasks started during this pass wait for the next one. The buffer is kept between passes so
  // that a frame allocates nothing here.
  passHandles_.clear();
  for (auto& t : tasks_) passHandles_.push_back(t.handle);
  for (TaskHandle h : passHandles_) {
    // Looked up afresh for each handle, because an earlier step may have grown the list and moved
    // its tasks.
    Task* t = FindTask(h);
    if (!t) continue;
    // hasOwner tells a task whose owner has gone, which ends here, from one started without an
    // owner, which keeps running.
    if (t->hasOwner && !t->owner) t->ended = true;
    if (Ready(*t, frameEnd)) StepTask(h);
  }
  if (depth_ == 0) std::erase_if(tasks_, [](const Task& t) { return t.ended; });
}

void Scheduler::Routines(World&) { Resume(false); }

void Scheduler::FrameEnd(World&) { Resume(true); }

void Scheduler::Stop(TaskHandle handle) {
  // The coroutine and its locals stay alive until the entry is erased and no other copy of the
  // routine remains.
  if (Task* t = FindTask(handle)) t->ended = true;
}

void Scheduler::Stop(const Routine& routine) {
  for (auto& t : tasks_)
    if (t.routine.SameAs(routine)) t.ended = true;
}

void Scheduler::Stop(std::string_view name) {
  for (auto& t : tasks_)
    if (t.routine.name() == name) t.ended = true;
}

bool Scheduler::IsRunning(TaskHandle handle) const {
  for (auto& t : tasks_)
    if (t.handle == handle) return !t.ended;
  return false;
}

size_t Scheduler::runningCount() const {
  return std::count_if(tasks_.begin(), tasks_.end(), [](const Task& t) { return !t.ended; });
}

}  // namespace engine
