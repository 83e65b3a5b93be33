#pragma once
// LinePass: every line renderer as camera-facing ribbons, one draw call for all, blended over
// the scene and tested against its depth. Internal to the GLES renderer.

#include <GLES3/gl3.h>

#include <vector>

#include "engine/core/math.h"
#include "engine/render/gl_program.h"

namespace engine {

class Camera;
class LineRenderer;
struct RenderStats;

class LinePass {
 public:
  struct Vertex {
    Vec3 position;
    Color color;
  };

  LinePass();  // throws RenderError
  ~LinePass();
  LinePass(const LinePass&) = delete;
  LinePass& operator=(const LinePass&) = delete;

  void Draw(const std::vector<LineRenderer*>& lines, const Camera& camera,
            const Mat4& viewProjection, RenderStats& stats);

  // Two triangles per segment, widths interpolated along the line's length.
  static void AppendRibbon(const std::vector<Vec3>& points, float startWidth, float endWidth,
                           const Color& color, const Camera& camera, std::vector<Vertex>& out);

 private:
  GlProgram program_;
  GLuint vao_ = 0;
  GLuint buffer_ = 0;
  std::vector<Vertex> vertices_;
  std::vector<Vec3> points_;  // one line's drawn points, kept from frame to frame
};

}  // namespace engine
