#pragma once
// ShadowFrustum: the sun's orthographic view for the shadow map, fitted each frame around what
// casts shadows (across the light) and everything drawn (along it), so a small arena gets the
// whole map. Its size is rounded up and its origin snapped to whole texels, so that shadows do
// not crawl while actors move.

#include <vector>

#include "engine/core/math.h"

namespace engine {

struct Bounds {
  Vec3 min{INFINITY};
  Vec3 max{-INFINITY};
  void Add(const Vec3& p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
  bool empty() const { return min.x > max.x; }
  // The box of a local box under a model matrix.
  static Bounds Transformed(const Mat4& model, const Vec3& localMin, const Vec3& localMax);
};

struct ShadowFrustum {
  static constexpr float kMaxExtent = 120;  // world units across; beyond it shadows are cut

  Mat4 viewProjection{1};  // world -> light clip space
  bool valid = false;      // false: nothing casts a shadow

  static ShadowFrustum Fit(const Vec3& lightDirection, const std::vector<Bounds>& casters,
                           const std::vector<Bounds>& everything, int mapSize);
};

}  // namespace engine
