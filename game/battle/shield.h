#pragma once
// Shield: on each of the hero's shield objects. A struck shield gives a short position shake; a
// strike during a running shake does not restart it.

#include "engine/core/component.h"
#include "engine/tween/tween.h"

namespace game {

class Shield : public engine::Component {
 public:
  bool isShake = false;

  void OnCreate() override { isShake = false; }
  // Called by a bullet on the shield it struck.
  void ShakePostion();

 private:
  engine::Tween shake_;
};

}  // namespace game
