/*
 * Draws ImGui's finished draw data with OpenGL ES 3. The constructor builds the shader program,
 * one vertex array with its two buffers, and the font texture, so it needs a current GL context
 * and an ImGui context whose fonts are already added. Paint then refills those same buffers for
 * each draw list and issues one clipped draw per command, in list order, since later shapes cover
 * earlier ones.
 */
#include "engine/inspector/imgui_painter.h"

#include <imgui.h>

#include <cstddef>

namespace engine {
namespace {

// GLSL wants #version on the very first line, so the text begins right after the parenthesis.
// Locations 0 to 2 match the attribute numbers used in the constructor and in Paint.
constexpr const char* kVertex = R"(#version 300 es
uniform mat4 uProjection;
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

// One shader serves text and plain shapes: ImGui points untextured shapes at a white texel of the
// font atlas, which leaves the vertex colour unchanged.
constexpr const char* kFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
out vec4 outColor;
void main() { outColor = vColor * texture(uTexture, vUv); }
)";

}  // namespace

ImguiPainter::ImguiPainter() : program_("inspector", kVertex, kFragment) {
  projection_ = program_.Uniform("uProjection");
  texture_ = program_.Uniform("uTexture");
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vertices_);
  glGenBuffers(1, &indices_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vertices_);
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                        BufferOffset(offsetof(ImDrawVert, pos)));
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                        BufferOffset(offsetof(ImDrawVert, uv)));
  // The colour is four bytes, normalized so that 255 reaches the shader as 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert),
                        BufferOffset(offsetof(ImDrawVert, col)));
  // The vertex array remembers this binding, so Paint uploads indices without binding the buffer
  // again. Unbinding it before the vertex array would lose it.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
  glBindVertexArray(0);

  ImGuiIO& io = ImGui::GetIO();
  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
  glGenTextures(1, &font_);
  glBindTexture(GL_TEXTURE_2D, font_);
  // Only level 0 is uploaded, and the default minifying filter expects mipmaps, without which the
  // texture would be incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  glBindTexture(GL_TEXTURE_2D, 0);
  // ImGui hands this ID back in each command that uses the font, and Paint casts it back to the
  // texture name.
  io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(font_)));
  // Tells ImGui that VtxOffset is honoured, so a list may pass 65536 vertices even with 16-bit
  // indices. Paint must keep applying the offset.
  io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
}

// Deletes GL names directly, so the context that made them must still be current.
ImguiPainter::~ImguiPainter() {
  glDeleteTextures(1, &font_);
  glDeleteBuffers(1, &indices_);
  glDeleteBuffers(1, &vertices_);
  glDeleteVertexArrays(1, &vao_);
}

void ImguiPainter::Paint(const ImDrawData& data) {
  const float width = data.DisplaySize.x * data.FramebufferScale.x;
  const float height = data.DisplaySize.y * data.FramebufferScale.y;
  // A zero-sized display, as with a minimized window, would also divide by zero in the projection.
  if (width <= 0 || height <= 0 || data.CmdListsCount == 0) return;

  // The state the frame's own passes left, put back afterwards.
  const GLboolean depthTest = glIsEnabled(GL_DEPTH_TEST);
  const GLboolean cullFace = glIsEnabled(GL_CULL_FACE);
  const GLboolean blend = glIsEnabled(GL_BLEND);
  GLint blendFunc[4] = {};
  glGetIntegerv(GL_BLEND_SRC_RGB, &blendFunc[0]);
  glGetIntegerv(GL_BLEND_DST_RGB, &blendFunc[1]);
  glGetIntegerv(GL_BLEND_SRC_ALPHA, &blendFunc[2]);
  glGetIntegerv(GL_BLEND_DST_ALPHA, &blendFunc[3]);
  glEnable(GL_BLEND);
  glBlendEquation(GL_FUNC_ADD);
  // Alpha has its own factors so that the target's coverage builds up: 0.5 drawn over 0.5 gives
  // 0.5 + 0.5 * 0.5 = 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_SCISSOR_TEST);
  glViewport(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height));

  // ImGui's space: pixels from the top-left, Y down.
  const float l = data.DisplayPos.x, r = data.DisplayPos.x + data.DisplaySize.x;
  const float t = data.DisplayPos.y, b = data.DisplayPos.y + data.DisplaySize.y;
  // Column by column, as GL reads it. For an 800 by 600 display at the origin, x 0 to 800 maps to
  // -1 to 1, and y 0 to 600 maps to 1 to -1, which puts ImGui's top row at the top.
  const float projection[16] = {
      2.0f / (r - l),    0, 0, 0, 0, 2.0f / (t - b), 0, 0, 0, 0, -1, 0, (r + l) / (l - r),
      (t + b) / (b - t), 0, 1};
  program_.Use();
  glUniformMatrix4fv(projection_, 1, GL_FALSE, projection);
  glUniform1i(texture_, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);

  const ImVec2 origin = data.DisplayPos;
  const ImVec2 scale = data.FramebufferScale;
  for (int n = 0; n < data.CmdListsCount; ++n) {
    const ImDrawList* list = data.CmdLists[n];
    // Unlike the index buffer, this binding is not part of the vertex array, and the attribute
    // pointers set below take whichever buffer is bound here.
    glBindBuffer(GL_ARRAY_BUFFER, vertices_);
    glBufferData(GL_ARRAY_BUFFER, list->VtxBuffer.Size * sizeof(ImDrawVert), list->VtxBuffer.Data,
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, list->IdxBuffer.Size * sizeof(ImDrawIdx),
                 list->IdxBuffer.Data, GL_STREAM_DRAW);
    for (const ImDrawCmd& cmd : list->CmdBuffer) {
      if (cmd.UserCallback) continue;  // the inspector's panels set none
      // Clip rectangles come in display units: less the origin and times the scale, 10 to 60
      // becomes 20 to 120 framebuffer pixels at scale 2.
      float x0 = (cmd.ClipRect.x - origin.x) * scale.x, y0 = (cmd.ClipRect.y - origin.y) * scale.y;
      float x1 = (cmd.ClipRect.z - origin.x) * scale.x, y1 = (cmd.ClipRect.w - origin.y) * scale.y;
      // Nothing would show, and glScissor rejects a negative size.
      if (x1 <= x0 || y1 <= y0) continue;
      // The scissor box counts from the bottom-left: with height 1200, a clip from y 40 to 240
      // starts at 960 and is 200 high.
      glScissor(static_cast<GLint>(x0), static_cast<GLint>(height - y1),
                static_cast<GLsizei>(x1 - x0), static_cast<GLsizei>(y1 - y0));
      glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(reinterpret_cast<intptr_t>(cmd.GetTexID())));
      // Without the base-vertex draw of ES 3.2, each command's vertices are bound at its offset.
      glVertexAttribPointer(
          0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
          BufferOffset(cmd.VtxOffset * sizeof(ImDrawVert) + offsetof(ImDrawVert, pos)));
      glVertexAttribPointer(
          1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
          BufferOffset(cmd.VtxOffset * sizeof(ImDrawVert) + offsetof(ImDrawVert, uv)));
      glVertexAttribPointer(
          2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert),
          BufferOffset(cmd.VtxOffset * sizeof(ImDrawVert) + offsetof(ImDrawVert, col)));
      // IdxOffset counts indices while GL wants bytes: offset 6 is byte 12 with 16-bit indices.
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount),
                     sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                     BufferOffset(cmd.IdxOffset * sizeof(ImDrawIdx)));
    }
  }
  // Unbound so that a later index buffer binding elsewhere can't change this vertex array.
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glDisable(GL_SCISSOR_TEST);
  glBlendFuncSeparate(blendFunc[0], blendFunc[1], blendFunc[2], blendFunc[3]);
  // Blending was switched on above and the other two off, so each needs undoing only if it was the
  // other way before.
  if (!blend) glDisable(GL_BLEND);
  if (depthTest) glEnable(GL_DEPTH_TEST);
  if (cullFace) glEnable(GL_CULL_FACE);
}

}  // namespace engine
