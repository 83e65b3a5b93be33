#pragma once
// Routine: a resumable task written as a C++20 coroutine. Each `co_yield` names what to wait
// for before the next step:
//   co_yield Wait::NextFrame();      // the next frame
//   co_yield Wait::Seconds(0.5f);    // half a second of scaled game time
//   co_yield Wait::Task(handle);     // until another task has ended
//   co_yield Wait::FrameEnd();       // the end of the current frame
// A Routine is a shared handle: copies name the same routine, which is how a routine object is
// stopped after it was started. Its memory is recycled (engine/tasks/frame_pool.h).

#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>

#include "engine/tasks/frame_pool.h"

namespace engine {

struct TaskHandle {
  uint64_t id = 0;
  bool valid() const { return id != 0; }
  bool operator==(const TaskHandle&) const = default;
};

struct Wait {
  enum class Kind { NextFrame, Seconds, Task, FrameEnd };
  Kind kind = Kind::NextFrame;
  float seconds = 0;
  TaskHandle task;

  static Wait NextFrame() { return {}; }
  static Wait Seconds(float s) { return {Kind::Seconds, s, {}}; }
  static Wait Task(TaskHandle h) { return {Kind::Task, 0, h}; }
  static Wait FrameEnd() { return {Kind::FrameEnd, 0, {}}; }
};

class Routine {
 public:
  struct promise_type {
    Wait wait;
    std::exception_ptr error;
    Routine get_return_object();
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    std::suspend_always yield_value(Wait w) noexcept {
      wait = w;
      return {};
    }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }
    // Frames come from the pool and go back to it.
    static void* operator new(size_t size) { return FramePool::Allocate(size); }
    static void operator delete(void* frame, size_t size) noexcept {
      FramePool::Release(frame, size);
    }
  };

  Routine() = default;

  // The name under which the routine can be stopped; set by whoever makes the routine.
  Routine& Named(std::string name) &;
  Routine&& Named(std::string name) &&;
  const std::string& name() const;

  // Runs the routine to its next wait. Returns false once it has ended; rethrows a fault that
  // escaped the step (the routine has then ended).
  bool Step();
  bool done() const;
  const Wait& wait() const;
  bool valid() const { return frame_ != nullptr; }
  bool SameAs(const Routine& other) const { return frame_ && frame_ == other.frame_; }

 private:
  struct Frame {
    std::coroutine_handle<promise_type> handle;
    std::string name;
    ~Frame() {
      if (handle) handle.destroy();
    }
  };
  explicit Routine(std::coroutine_handle<promise_type> h);
  std::shared_ptr<Frame> frame_;
};

}  // namespace engine
