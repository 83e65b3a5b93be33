/*
 * Describes a box's fields and hands them over as a shape of half extents: size (1, 2, 4) becomes
 * (0.5, 1, 2).
 */
#include "engine/physics/box_collider.h"

namespace engine {

void BoxCollider::Describe(Fields<BoxCollider>& f) {
  f.Inherit<Collider>()
      .Add("center", &BoxCollider::center)
      .Add("size", &BoxCollider::size, FieldRange{0, 1e4});
}

ColliderShape BoxCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Box;
  s.center = center;
  s.halfExtents = size * 0.5f;
  return s;
}

}  // namespace engine
