#pragma once
// The geometry of a particle system as drawn: one camera-facing quad per live particle, all of
// a system's quads in one vertex and index list so that it draws in a single batch.

#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class ParticleSystem;

struct ParticleVertex {
  Vec3 position;  // world space
  Vec2 uv;        // 0..1 across the quad, for a round soft sprite
  Color color;
};

struct ParticleQuads {
  std::vector<ParticleVertex> vertices;
  std::vector<uint32_t> indices;  // two triangles per quad
  void clear() {
    vertices.clear();
    indices.clear();
  }
};

// Appends the system's particles as quads spanned by the camera's right and up directions (unit
// vectors in world space), so that every quad faces the camera.
void AppendParticleQuads(const ParticleSystem& system, const Vec3& cameraRight,
                         const Vec3& cameraUp, ParticleQuads& out);

}  // namespace engine
