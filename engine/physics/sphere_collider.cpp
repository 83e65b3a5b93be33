/*
 * Registers the sphere's fields on top of Collider's and copies its centre and radius, unscaled,
 * into the common shape form.
 */
#include "engine/physics/sphere_collider.h"

namespace engine {

void SphereCollider::Describe(Fields<SphereCollider>& f) {
  f.Inherit<Collider>()
      .Add("center", &SphereCollider::center)
      .Add("radius", &SphereCollider::radius, FieldRange{0, 1e4});
}

ColliderShape SphereCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Sphere;
  s.center = center;
  s.radius = radius;
  return s;
}

}  // namespace engine
