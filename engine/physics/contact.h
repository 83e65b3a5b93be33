#pragma once
// Contact: what a component learns when one of its colliders begins touching another solid
// collider. The pointers are valid for the duration of the OnCollision call.

#include "engine/core/math.h"

namespace engine {

class Collider;
class RigidBody;

struct Contact {
  Collider* self = nullptr;        // the receiving side's collider (its object or one below)
  Collider* other = nullptr;       // the collider touched; its object carries its own tag
  RigidBody* otherBody = nullptr;  // the body `other` moves with, null for a static collider
  Vec3 point{0};                   // world point between the two surfaces
  Vec3 normal{0, 1, 0};            // unit world normal, from `other` toward `self`
  float separation = 0;            // negative while the two overlap
};

}  // namespace engine
