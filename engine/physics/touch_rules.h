#pragma once
// Which pairs of colliders may touch: the one rule that the simulation's pair filters, the
// trigger sweeps and the event delivery share.
//   - never two colliders of the same body, nor of two bodies tied by a joint;
//   - at least one side belongs to a body;
//   - two solid colliders only when at least one body is dynamic;
//   - their layers collide in the settings' matrix.

#include <cstdint>

namespace engine {

class BodyProxy;

struct TouchSide {
  const BodyProxy* body = nullptr;  // null: a static collider
  bool trigger = false;
  int layer = -1;  // -1: several layers (a body's compound); checked per collider later
  uint32_t collidesWith = ~0u;  // the layers this side's layer collides with
};

bool MayTouch(const TouchSide& a, const TouchSide& b);

}  // namespace engine
