/*
 * Draws a chain of random offsets and reads it back by linear progress. Redraw sizes the path,
 * picks its storage, pins both ends to zero and lets TurnAway aim each jump from the last; At
 * blends the two points around the given progress.
 */
#include "engine/tween/shake_path.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// A point of the cube [-1, 1]^3, its coordinates drawn x, y, z: one after the other, as the
// order in which a call's arguments are worked out is each compiler's own.
Vec3 RandomVector(Random& random) {
  float x = random.Range(-1.0f, 1.0f);
  float y = random.Range(-1.0f, 1.0f);
  float z = random.Range(-1.0f, 1.0f);
  return {x, y, z};
}

}  // namespace

ShakePath::ShakePath(const ShakeSettings& s, Random& random) { Redraw(s, random); }

void ShakePath::Redraw(const ShakeSettings& s, Random& random) {
  // Two jumps at the least leave one point between the zero ends; 10 a second over 0.5 s give 5
  // jumps, 6 points.
  int jumps = std::max(2, static_cast<int>(s.vibration * s.duration));
  count_ = static_cast<size_t>(jumps) + 1;
  more_.clear();
  if (count_ > kInlinePoints) more_.resize(count_);
  Vec3* points = count_ <= kInlinePoints ? inline_.data() : more_.data();
  points[0] = Vec3(0);
  Vec3 dir = glm::normalize(RandomVector(random) + Vec3(1e-4f, 0, 0));
  for (int i = 0; i < jumps - 1; ++i) {
    // With 5 jumps: 1, 0.8, 0.6, 0.4.
    float size = s.fadeOut ? static_cast<float>(jumps - i) / jumps : 1.0f;
    points[i + 1] = dir * s.strength * size;
    dir = TurnAway(dir, std::clamp(s.randomness, 0.0f, 180.0f), random);
  }
  points[count_ - 1] = Vec3(0);
}

Vec3 ShakePath::TurnAway(const Vec3& previous, float maxDegrees, Random& random) {
  Vec3 back = -previous;
  Vec3 any = RandomVector(random);
  Vec3 axis = glm::cross(back, any);
  // Near-parallel vectors give no usable axis, so a fixed one steps in.
  if (glm::length(axis) < 1e-5f) axis = glm::cross(back, std::abs(back.y) < 0.9f ? kUp : kRight);
  float angle = glm::radians(random.Range(-maxDegrees, maxDegrees));
  return glm::normalize(glm::angleAxis(angle, glm::normalize(axis)) * back);
}

Vec3 ShakePath::At(float t) const {
  if (count_ < 2) return Vec3(0);
  const Vec3* points = data();
  float segments = static_cast<float>(count_ - 1);
  float x = std::clamp(t, 0.0f, 1.0f) * segments;
  // At t = 1 the cap keeps i + 1 on the last point.
  size_t i = std::min(static_cast<size_t>(x), count_ - 2);
  return glm::mix(points[i], points[i + 1], x - static_cast<float>(i));
}

}  // namespace engine
