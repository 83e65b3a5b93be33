/*
 * Draws line renderers as flat ribbons turned towards the camera. Each frame the points of every
 * line are expanded on the CPU into triangles in one shared vertex list, which is uploaded whole
 * and drawn with a single call. The pass relies on the caller for the framebuffer, viewport and
 * depth test, and puts blending and depth writes back afterwards.
 */
#include "engine/render/line_pass.h"

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/shader_sources.h"

namespace engine {
namespace {

// Half the width across the segment, facing the camera.
Vec3 Side(const Vec3& a, const Vec3& b, const Camera& camera, float halfWidth) {
  Vec3 along = b - a;
  Vec3 toCamera = camera.transform().position() - a;
  Vec3 side = glm::cross(along, toCamera);
  // A segment pointing at the camera has a cross product near zero, and normalising that would
  // give NaN.
  if (glm::length(side) < 1e-6f) side = camera.transform().right();  // seen end-on
  return glm::normalize(side) * halfWidth;
}

}  // namespace

LinePass::LinePass() : program_("line", shaders::kLineVertex, shaders::kLineFragment) {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &buffer_);
  glBindVertexArray(vao_);
  // The buffer has to be bound before the attribute pointers are set, because the vertex array
  // records the buffer bound at that moment.
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        BufferOffset(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        BufferOffset(offsetof(Vertex, color)));
  glBindVertexArray(0);
}

// Needs the GL context still current, so the pass must go before the window.
LinePass::~LinePass() {
  glDeleteBuffers(1, &buffer_);
  glDeleteVertexArrays(1, &vao_);
}

void LinePass::AppendRibbon(const std::vector<Vec3>& points, float startWidth, float endWidth,
                            const Color& color, const Camera& camera, std::vector<Vertex>& out) {
  if (points.size() < 2) return;
  float total = 0;
  for (size_t i = 1; i < points.size(); ++i) total += glm::distance(points[i - 1], points[i]);
  if (total <= 0) return;
  float walked = 0;
  for (size_t i = 1; i < points.size(); ++i) {
    Vec3 a = points[i - 1], b = points[i];
    float length = glm::distance(a, b);
    // A repeated point adds no length and has no direction to build a side from.
    if (length <= 0) continue;
    // Width follows distance walked, not point index: segments of length 1 and 3 tapering from 0.4
    // to 0 run 0.4 to 0.3, then 0.3 to 0.
    float wa = glm::mix(startWidth, endWidth, walked / total);
    walked += length;
    float wb = glm::mix(startWidth, endWidth, walked / total);
    Vec3 sa = Side(a, b, camera, wa * 0.5f), sb = Side(a, b, camera, wb * 0.5f);
    Vertex quad[4] = {{a - sa, color}, {a + sa, color}, {b + sb, color}, {b - sb, color}};
    // Two triangles share the diagonal from corner 0 to corner 2.
    for (int k : {0, 1, 2, 0, 2, 3}) out.push_back(quad[k]);
  }
}

void LinePass::Draw(const std::vector<LineRenderer*>& lines, const Camera& camera,
                    const Mat4& viewProjection, RenderStats& stats) {
  vertices_.clear();
  for (LineRenderer* line : lines) {
    line->DrawnPoints(&camera, points_);
    // The cast comes before the subtraction, as an unsigned 0 - 1 would wrap; an empty line counts
    // as zero segments.
    stats.lineSegments += std::max(0, static_cast<int>(points_.size()) - 1);
    AppendRibbon(points_, line->startWidth, line->endWidth, line->color, camera, vertices_);
  }
  if (vertices_.empty()) return;
  program_.Use();
  glUniformMatrix4fv(program_.Uniform("u_viewProjection"), 1, GL_FALSE,
                     glm::value_ptr(viewProjection));
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glBufferData(GL_ARRAY_BUFFER, vertices_.size() * sizeof(Vertex), vertices_.data(),
               GL_STREAM_DRAW);
  // Which way a ribbon winds depends on the view and the segment's direction, so both faces are
  // drawn.
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Lines write no depth, so translucent ones do not cut holes in what is drawn behind them later.
  // The mask is restored below because it also governs depth clears.
  glDepthMask(GL_FALSE);
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  ++stats.drawCalls;
}

}  // namespace engine
