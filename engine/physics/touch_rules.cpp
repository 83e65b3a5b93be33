/*
 * Rejects a pair by body, joint and motion before it looks at layers.
 */
#include "engine/physics/touch_rules.h"

#include <algorithm>

#include "engine/physics/body_proxy.h"

namespace engine {

bool MayTouch(const TouchSide& a, const TouchSide& b) {
  if (!a.body && !b.body) return false;
  if (a.body == b.body) return false;
  if (a.body && b.body && a.body->JointedTo(*b.body)) return false;
  if (!a.trigger && !b.trigger) {
    bool dynamic = (a.body && !a.body->kinematic) || (b.body && !b.body->kinematic);
    if (!dynamic) return false;
  }
  // Both masks must include the other side's layer; the sign check also keeps -1 out of the
  // shifts.
  if (a.layer >= 0 && b.layer >= 0)
    return ((a.collidesWith >> b.layer) & 1u) && ((b.collidesWith >> a.layer) & 1u);
  return true;
}

}  // namespace engine
