/*
 * Uploads batches of particle quads and draws them as soft discs. Begin sets the shader, the
 * camera matrix and the blend and depth state once for a run of batches, Draw replaces the
 * buffers' contents and draws one batch, and End puts depth writing and blending back. Each Draw
 * therefore has to come between a Begin and its End.
 */
#include "engine/render/particle_pass.h"

#include <glm/gtc/type_ptr.hpp>

namespace engine {
namespace {

const char* const kParticleVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_viewProjection;
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = u_viewProjection * vec4(a_position, 1.0);
}
)";

// A disc with a soft rim, so that a quad reads as a spark or a puff rather than a square.
const char* const kParticleFragment = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
void main() {
  float r = length(v_uv - vec2(0.5)) * 2.0;
  float a = v_color.a * (1.0 - smoothstep(0.6, 1.0, r));
  if (a <= 0.003) discard;
  o_color = vec4(v_color.rgb, a);
}
)";

}  // namespace

ParticlePass::ParticlePass() : program_("particle", kParticleVertex, kParticleFragment) {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vertices_);
  glGenBuffers(1, &indices_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vertices_);
  // Recorded in the vertex array, which is how Draw reaches this buffer without binding it again.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
  constexpr GLsizei kStride = sizeof(ParticleVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kStride,
                        BufferOffset(offsetof(ParticleVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, kStride,
                        BufferOffset(offsetof(ParticleVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, kStride,
                        BufferOffset(offsetof(ParticleVertex, color)));
  glBindVertexArray(0);
}

void ParticlePass::Begin(const Mat4& viewProjection) {
  program_.Use();
  glUniformMatrix4fv(program_.Uniform("u_viewProjection"), 1, GL_FALSE,
                     glm::value_ptr(viewProjection));
  glDisable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Particles are still hidden by the scene's depth, but do not write their own, so a quad's
  // transparent rim cannot cut out the particles drawn behind it later.
  glDepthMask(GL_FALSE);
  glBindVertexArray(vao_);
}

void ParticlePass::Draw(const ParticleQuads& quads) {
  glBindBuffer(GL_ARRAY_BUFFER, vertices_);
  glBufferData(GL_ARRAY_BUFFER, quads.vertices.size() * sizeof(ParticleVertex),
               quads.vertices.data(), GL_STREAM_DRAW);
  // Goes to indices_ only because Begin left vao_ bound.
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, quads.indices.size() * sizeof(uint32_t),
               quads.indices.data(), GL_STREAM_DRAW);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads.indices.size()), GL_UNSIGNED_INT,
                 nullptr);
}

void ParticlePass::End() {
  glBindVertexArray(0);
  // Clearing the depth buffer obeys this mask too, so leaving it off would make a later depth
  // clear do nothing.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

}  // namespace engine
