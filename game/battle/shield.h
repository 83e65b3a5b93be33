#pragma once
// Shield: on each of the hero's shield objects. A struck shield gives a short position shake; a
// strike during a running shake does not restart it. The shake is kept and started again on
// each strike.

#include "engine/core/component.h"
#include "engine/tween/tweens.h"

namespace game {

class Shield : public engine::Component {
 public:
  bool isShake = false;

  void OnCreate() override;
  // Called by a bullet on the shield it struck.
  void ShakePostion();

 private:
  engine::ReusableShake shake_;  // one per shield: a strike's shake allocates nothing
};

}  // namespace game
