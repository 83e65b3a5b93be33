#pragma once
// RaycastHit: the closest collider a ray met. The collider pointer is valid until objects are
// removed at the end of the frame.

#include "engine/core/math.h"

namespace engine {

class Collider;

struct RaycastHit {
  Vec3 point{0};
  Vec3 normal{0, 1, 0};  // unit world normal of the surface at `point`
  float distance = 0;    // from the ray's origin to `point`
  Collider* collider = nullptr;
};

}  // namespace engine
