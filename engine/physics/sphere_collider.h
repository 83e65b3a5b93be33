#pragma once
// SphereCollider: a sphere of `radius` centred at `center`, in its object's space.

#include "engine/physics/collider.h"

namespace engine {

class SphereCollider : public Collider {
 public:
  Vec3 center{0};
  float radius = 0.5f;

  static void Describe(Fields<SphereCollider>& f);
  ColliderShape shape() const override;
};

}  // namespace engine
