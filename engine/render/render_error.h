#pragma once
// RenderError: the GPU cannot draw this game (a shader that does not compile or link, a
// missing OpenGL ES 3.0 feature). what() is one line naming the part and the driver's reason.

#include <stdexcept>

namespace engine {

class RenderError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace engine
