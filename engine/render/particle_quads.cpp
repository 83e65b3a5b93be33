/*
 * Expands each particle into four corner vertices and six indices, appended to whatever the output
 * already holds.
 */
#include "engine/render/particle_quads.h"

#include "engine/render/particle_system.h"

namespace engine {

void AppendParticleQuads(const ParticleSystem& system, const Vec3& cameraRight,
                         const Vec3& cameraUp, ParticleQuads& out) {
  static constexpr Vec2 kCorners[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
  static constexpr uint32_t kTriangles[6] = {0, 1, 2, 0, 2, 3};
  for (const Particle& p : system.particles()) {
    // Indices count from this quad's first vertex: with 8 vertices present, it gets 8, 9, 10 and
    // 8, 10, 11.
    auto base = static_cast<uint32_t>(out.vertices.size());
    Color color = system.DrawColor(p);
    for (const Vec2& c : kCorners) {
      // Corners lie half a unit out, so size 2 reaches 1 unit each way.
      Vec3 offset = (cameraRight * c.x + cameraUp * c.y) * p.size;
      out.vertices.push_back({p.position + offset, c + Vec2(0.5f), color});
    }
    for (uint32_t i : kTriangles) out.indices.push_back(base + i);
  }
}

}  // namespace engine
