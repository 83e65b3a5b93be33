#pragma once
// ScaledShape: a collider's shape in world units, centred on its own origin (the collider's
// centre and its object's rotation make up its pose), with the exact ray test the ray casts use.

#include <optional>

#include "engine/core/math.h"
#include "engine/physics/collider.h"

namespace engine {

struct ScaledShape {
  ColliderShape::Kind kind = ColliderShape::Kind::Box;
  Vec3 halfExtents{0.5f};    // box
  float radius = 0.5f;       // sphere, capsule
  float halfSegment = 0.5f;  // capsule: half the distance between its two cap centres
  int axis = 1;              // capsule
  bool degenerate = false;   // a size was zero or negative and was replaced by the minimum
  bool operator==(const ScaledShape&) const = default;
};

struct ShapeRayHit {
  float distance = 0;
  Vec3 normal{0, 1, 0};
};

// The shape of `shape` on an object of world scale `scale`.
ScaledShape ScaleShape(const ColliderShape& shape, const Vec3& scale);
float Volume(const ScaledShape& shape);
// Where a ray in the shape's own frame (unit `direction`) enters the shape within maxDistance.
// A ray that starts inside the shape does not hit it.
std::optional<ShapeRayHit> CastRay(const ScaledShape& shape, const Vec3& origin,
                                   const Vec3& direction, float maxDistance);

}  // namespace engine
