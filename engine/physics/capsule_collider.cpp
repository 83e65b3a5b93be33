/*
 * Lists the capsule's fields beside those inherited from Collider and packs them, still unscaled,
 * into a ColliderShape, whose halfExtents keep their default and so never make two capsules
 * compare unequal.
 */
#include "engine/physics/capsule_collider.h"

namespace engine {

void CapsuleCollider::Describe(Fields<CapsuleCollider>& f) {
  f.Inherit<Collider>()
      .Add("center", &CapsuleCollider::center)
      .Add("radius", &CapsuleCollider::radius, FieldRange{0, 1e4})
      .Add("height", &CapsuleCollider::height, FieldRange{0, 1e4})
      .Add("direction", &CapsuleCollider::direction);
}

ColliderShape CapsuleCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Capsule;
  s.center = center;
  s.radius = radius;
  s.height = height;
  s.axis = direction;
  return s;
}

}  // namespace engine
