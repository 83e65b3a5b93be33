#pragma once
// GlDriver: the driver that serves a window's OpenGL ES context, asked of EGL once the window
// exists and before its context does, so that the context can be made to suit the driver.
// Mesa names its software rasterisers (llvmpipe, softpipe) "swrast" and "kms_swrast"; other
// EGLs, other window systems and the browser do not say, and the name stays empty.

#include <string>

struct SDL_Window;

namespace engine {

class GlDriver {
 public:
  static GlDriver Of(SDL_Window* window);

  const std::string& name() const { return name_; }
  // Rendering on the CPU: every pixel, and every sample of a multisampled one, costs CPU time
  // and memory, and no GPU shares the work.
  bool software() const { return name_ == "swrast" || name_ == "kms_swrast"; }

 private:
  std::string name_;
};

}  // namespace engine
