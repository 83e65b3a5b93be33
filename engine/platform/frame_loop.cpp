/*
 * Repeats a frame callback until it returns false, then calls done: in a blocking loop on the
 * desktop, through Emscripten's main loop in the browser.
 */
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

void OneFrame(void* arg) {
  auto* frames = static_cast<Frames*>(arg);
  if (frames->frame()) return;
  emscripten_cancel_main_loop();
  frames->done();
  delete frames;
}

}  // namespace

void FrameLoop::Run(std::function<bool()> frame, std::function<void()> done) {
  // 0 frames a second: the browser's animation frames, at the display's rate.
  emscripten_set_main_loop_arg(OneFrame, new Frames{std::move(frame), std::move(done)}, 0, 0);
}

#else

void FrameLoop::Run(std::function<bool()> frame, std::function<void()> done) {
  while (frame()) {
  }
  done();
}

#endif

}  // namespace engine
