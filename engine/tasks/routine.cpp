/*
 * Wraps a coroutine in a shared Frame whose destructor destroys it once the last copy is gone. The
 * body does not run until the first Step, because the promise starts suspended.
 */
#include "engine/tasks/routine.h"

namespace engine {

Routine Routine::promise_type::get_return_object() {
  return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
}

Routine::Routine(std::coroutine_handle<promise_type> h)
    : frame_(std::allocate_shared<Frame>(FramePoolAllocator<Frame>())) {
  frame_->handle = h;
}

Routine& Routine::Named(std::string name) & {
  if (frame_) frame_->name = std::move(name);
  return *this;
}

Routine&& Routine::Named(std::string name) && {
  if (frame_) frame_->name = std::move(name);
  return std::move(*this);
}

const std::string& Routine::name() const {
  static const std::string kEmpty;
  return frame_ ? frame_->name : kEmpty;
}

bool Routine::done() const { return !frame_ || frame_->handle.done(); }

// Needs a valid routine, as there is no null check here.
const Wait& Routine::wait() const { return frame_->handle.promise().wait; }

bool Routine::Step() {
  if (done()) return false;
  auto& h = frame_->handle;
  h.resume();
  // An escaped exception was parked in the promise; it is cleared first so that it is thrown only
  // once.
  if (auto error = h.promise().error) {
    h.promise().error = nullptr;
    std::rethrow_exception(error);
  }
  return !h.done();
}

}  // namespace engine
