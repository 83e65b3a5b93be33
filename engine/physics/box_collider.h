#pragma once
// BoxCollider: a box of `size` centred at `center`, in its object's space.

#include "engine/physics/collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  Vec3 center{0};
  Vec3 size{1};

  static void Describe(Fields<BoxCollider>& f);
  ColliderShape shape() const override;
};

}  // namespace engine
