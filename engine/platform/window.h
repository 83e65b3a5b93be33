#pragma once
// Window: the surface the game is drawn on, with its OpenGL ES context current on the main
// thread, and the source of the platform's input events. SdlWindow is the desktop (and, later,
// Android) backend; headless runs have no window at all.

#include <stdexcept>

#include "engine/core/math.h"

namespace engine {

class InputState;

// The window or its context could not be made; what() is one line that says why.
class WindowError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Window {
 public:
  virtual ~Window() = default;

  // The drawable area in pixels: screen points run over it. On a high-density display this is
  // larger than the window's size in the desktop's points.
  virtual glm::ivec2 drawableSize() const = 0;
  // Moves the platform's pending events into `input` (pointer positions in screen pixels).
  virtual void PumpEvents(InputState& input) = 0;
  // Shows the finished frame and keeps to `targetFrameRate` (0: as fast as possible).
  virtual void Present(int targetFrameRate) = 0;
};

}  // namespace engine
