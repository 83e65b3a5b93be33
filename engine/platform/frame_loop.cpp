#include "engine/platform/frame_loop.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <memory>

namespace engine {

#ifdef __EMSCRIPTEN__

namespace {

// On the heap because Run returns while frames are still to come; OneFrame deletes it after done.
struct Frames {
  std::function<bool()> frame;
  std::function<void()> done;
};

Frames* running = nullptr;

void OneFrame(void* arg) {
  auto* frames = static_cast<Frames*>(arg);
  if (frames->frame()) return;
  emscripten_cancel_main_loop();
  running = nullptr;
  frames->done();
  delete frames;
}

}  // namespace

void FrameLoop::Run(std::function<bool()> frame, std::function<void()> done) {
  running = new Frames{std::move(frame), std::move(done)};
  // 0 frames a second: the browser's animation frames, at the display's rate.
  emscripten_set_main_loop_arg(OneFrame, running, 0, 0);
}

void FrameLoop::Hold(bool hold) {
  if (!running) return;
  if (hold)
    emscripten_pause_main_loop();
  else
    emscripten_resume_main_loop();
}

bool FrameLoop::Step() {
  if (!running) return false;
  OneFrame(running);
  return running != nullptr;
}

#else

void FrameLoop::Run(std::function<bool()> frame, std::function<void()> done) {
  while (frame()) {
  }
  done();
}

// The desktop's loop runs on the caller's thread to its end: nothing to hold or step.
void FrameLoop::Hold(bool) {}

bool FrameLoop::Step() { return false; }

#endif

}  // namespace engine
