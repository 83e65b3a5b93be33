#pragma once
// ImguiPainter: draws Dear ImGui's draw lists with OpenGL ES 3.0 over the finished frame: one
// small program, one vertex and one index buffer refilled each frame, the font atlas as a
// texture. Made while the window's context is current; the blending, depth and culling state
// it changes is put back as the frame's own passes left it.

#include <GLES3/gl3.h>

#include "engine/render/gl_program.h"

struct ImDrawData;

namespace engine {

class ImguiPainter {
 public:
  // Builds the program and uploads the font atlas of the current ImGui context.
  ImguiPainter();
  ~ImguiPainter();
  ImguiPainter(const ImguiPainter&) = delete;
  ImguiPainter& operator=(const ImguiPainter&) = delete;

  void Paint(const ImDrawData& data);

 private:
  GlProgram program_;
  GLint projection_ = -1;
  GLint texture_ = -1;
  GLuint vao_ = 0;
  GLuint vertices_ = 0;
  GLuint indices_ = 0;
  GLuint font_ = 0;
};

}  // namespace engine
