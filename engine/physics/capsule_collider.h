#pragma once
// CapsuleCollider: a capsule centred at `center` along one local axis (0 = X, 1 = Y, 2 = Z);
// `height` runs from the tip of one cap to the tip of the other and is never less than twice
// the radius.

#include "engine/physics/collider.h"

namespace engine {

class CapsuleCollider : public Collider {
 public:
  Vec3 center{0};
  float radius = 0.5f;
  float height = 2;
  int direction = 1;

  static void Describe(Fields<CapsuleCollider>& f);
  ColliderShape shape() const override;
};

}  // namespace engine
