#pragma once
// ShakePath: the offsets a position shake passes through. The shake jumps between random offsets,
// each roughly opposite the previous one, turned by up to `randomness` degrees; with fadeOut the
// offsets shrink toward the end. The last point is always the origin, so a finished shake leaves
// the position where it started. A path of up to kInlinePoints points lives inside the object,
// so drawing one allocates nothing; only a longer one (more jumps than a shake of several
// seconds makes) takes a heap block.

#include <array>
#include <span>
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
  std::span<const Vec3> points() const { return {data(), count_}; }

  static constexpr size_t kInlinePoints = 32;

 private:
  static Vec3 TurnAway(const Vec3& previous, float maxDegrees, Random& random);
  const Vec3* data() const { return count_ <= kInlinePoints ? inline_.data() : more_.data(); }

  // Starts and ends at the origin: in inline_ while it fits, else all of it in more_.
  std::array<Vec3, kInlinePoints> inline_{};
  std::vector<Vec3> more_;
  size_t count_ = 0;
};

}  // namespace engine
