#pragma once
// ShakePath: the offsets a position shake passes through. The shake jumps between random offsets,
// each roughly opposite the previous one, turned by up to `randomness` degrees; with fadeOut the
// offsets shrink toward the end. The last point is always the origin, so a finished shake leaves
// the position where it started.

#include <vector>

#include "engine/core/math.h"
#include "engine/core/random.h"

namespace engine {

struct ShakeSettings {
  float duration = 1;
  Vec3 strength{1, 1, 1};  // largest offset per axis
  int vibration = 10;      // jumps per second
  float randomness = 90;   // degrees, 0..180
  bool snapping = false;   // positions rounded to whole units
  bool fadeOut = true;
};

class ShakePath {
 public:
  ShakePath() = default;
  ShakePath(const ShakeSettings& settings, Random& random);

  // Draws a new path in place, with the same random draws as the constructor; keeps the storage.
  void Redraw(const ShakeSettings& settings, Random& random);

  // The offset at linear progress t (0..1).
  Vec3 At(float t) const;
  const std::vector<Vec3>& points() const { return points_; }

 private:
  static Vec3 TurnAway(const Vec3& previous, float maxDegrees, Random& random);

  std::vector<Vec3> points_;  // starts and ends at the origin
};

}  // namespace engine
