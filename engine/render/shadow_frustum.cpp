/*
 * Turns world-space boxes into a single light clip matrix. Fit rotates each box into the light's
 * axes, takes the x and y range from the casters alone and the z range from both lists, then
 * stabilises x and y before building the projection. A rotated box is replaced by the axis-aligned
 * box around its eight corners, so the fit can be looser than the geometry but does not cut it.
 */
#include "engine/render/shadow_frustum.h"

#include <cmath>

namespace engine {
namespace {

constexpr float kMargin = 0.5f;  // room for the blur kernel at the edges

Mat4 LightView(const Vec3& direction) {
  // A direction nearly parallel to up leaves the roll about the light undefined, so kForward takes
  // over within about 8 degrees of kUp (cosine above 0.99).
  Vec3 up = std::abs(glm::dot(direction, kUp)) > 0.99f ? kForward : kUp;
  return glm::inverse(glm::mat4_cast(LookRotation(direction, up)));
}

Bounds InLightSpace(const Mat4& view, const Bounds& b) {
  Bounds out;
  for (int i = 0; i < 8; ++i) {
    Vec3 corner((i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y,
                (i & 4) ? b.max.z : b.min.z);
    out.Add(Vec3(view * Vec4(corner, 1)));
  }
  return out;
}

// Rounds the extent up to whole units and the corner down to whole texels.
void Stabilise(float& lo, float& hi, int mapSize) {
  float centre = (lo + hi) * 0.5f;
  // For 0 to 10.2 on a 1024 map the extent is ceil(11.2) = 12 and a texel 0.0117; the corner -0.9
  // is floored to -77 texels, about -0.902.
  float extent = std::min(std::ceil(hi - lo + 2 * kMargin), ShadowFrustum::kMaxExtent);
  float texel = extent / mapSize;
  lo = std::floor((centre - extent * 0.5f) / texel) * texel;
  hi = lo + extent;
}

}  // namespace

Bounds Bounds::Transformed(const Mat4& model, const Vec3& localMin, const Vec3& localMax) {
  Bounds local{localMin, localMax};
  return InLightSpace(model, local);
}

ShadowFrustum ShadowFrustum::Fit(const Vec3& lightDirection, const std::vector<Bounds>& casters,
                                 const std::vector<Bounds>& everything, int mapSize) {
  ShadowFrustum out;
  if (casters.empty()) return out;
  Mat4 view = LightView(glm::normalize(lightDirection));
  Bounds across, along;
  for (const Bounds& b : casters) {
    Bounds l = InLightSpace(view, b);
    across.Add(l.min);
    across.Add(l.max);
  }
  // Starting from the casters keeps them within the depth range even when the second list is
  // empty.
  along = across;
  for (const Bounds& b : everything) {
    Bounds l = InLightSpace(view, b);
    along.Add(l.min);
    along.Add(l.max);
  }
  Stabilise(across.min.x, across.max.x, mapSize);
  Stabilise(across.min.y, across.max.y, mapSize);
  Mat4 projection = glm::orthoLH_NO(across.min.x, across.max.x, across.min.y, across.max.y,
                                    along.min.z - 1, along.max.z + 1);
  out.viewProjection = projection * view;
  out.valid = true;
  return out;
}

}  // namespace engine
