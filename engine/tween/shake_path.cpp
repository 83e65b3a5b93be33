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
  points_.clear();
  int jumps = std::max(2, static_cast<int>(s.vibration * s.duration));
  points_.reserve(static_cast<size_t>(jumps) + 1);
  points_.push_back(Vec3(0));
  Vec3 dir = glm::normalize(RandomVector(random) + Vec3(1e-4f, 0, 0));
  for (int i = 0; i < jumps - 1; ++i) {
    float size = s.fadeOut ? static_cast<float>(jumps - i) / jumps : 1.0f;
    points_.push_back(dir * s.strength * size);
    dir = TurnAway(dir, std::clamp(s.randomness, 0.0f, 180.0f), random);
  }
  points_.push_back(Vec3(0));
}

Vec3 ShakePath::TurnAway(const Vec3& previous, float maxDegrees, Random& random) {
  Vec3 back = -previous;
  Vec3 any = RandomVector(random);
  Vec3 axis = glm::cross(back, any);
  if (glm::length(axis) < 1e-5f) axis = glm::cross(back, std::abs(back.y) < 0.9f ? kUp : kRight);
  float angle = glm::radians(random.Range(-maxDegrees, maxDegrees));
  return glm::normalize(glm::angleAxis(angle, glm::normalize(axis)) * back);
}

Vec3 ShakePath::At(float t) const {
  float segments = static_cast<float>(points_.size() - 1);
  float x = std::clamp(t, 0.0f, 1.0f) * segments;
  size_t i = std::min(static_cast<size_t>(x), points_.size() - 2);
  Vec3 p = glm::mix(points_[i], points_[i + 1], x - static_cast<float>(i));
  return p;
}

}  // namespace engine
