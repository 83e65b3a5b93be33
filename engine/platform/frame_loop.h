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

  // In the browser: holds the frames (the page's animation frames run none) or lets them go on,
  // and runs one held frame now; false when no frames run. A test in the page steps the game
  // with them, frame by frame, between its input events.
  static void Hold(bool hold);
  static bool Step();
};

}  // namespace engine
