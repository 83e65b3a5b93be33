#pragma once
// ParticlePass: the GPU side of particle drawing, one indexed draw call per batch of quads,
// unlit, round soft sprites, alpha-blended, depth-tested without writing depth. Internal to the
// particle drawer; its GL objects belong to the renderer's context and go with it.

#include <GLES3/gl3.h>

#include "engine/core/math.h"
#include "engine/render/gl_program.h"
#include "engine/render/particle_quads.h"

namespace engine {

class ParticlePass {
 public:
  ParticlePass();  // throws RenderError
  ParticlePass(const ParticlePass&) = delete;
  ParticlePass& operator=(const ParticlePass&) = delete;

  void Begin(const Mat4& viewProjection);
  void Draw(const ParticleQuads& quads);
  void End();

 private:
  GlProgram program_;
  GLuint vao_ = 0;
  GLuint vertices_ = 0;
  GLuint indices_ = 0;
};

}  // namespace engine
