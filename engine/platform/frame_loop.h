#pragma once
// FrameLoop: runs the game's frames. On the desktop a plain loop on the calling thread; in the
// browser one frame per animation frame, the page's own loop calling back between them, so the
// call returns at once and the frames go on after it.

#include <functional>

namespace engine {

class FrameLoop {
 public:
  // Calls `frame` until it returns false, then `done` once. Both own whatever the frames use:
  // in the browser they outlive the caller's stack.
  static void Run(std::function<bool()> frame, std::function<void()> done);
};

}  // namespace engine
