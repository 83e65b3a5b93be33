#pragma once
// ButtonTap: on any button, plays the tap when it is clicked.

#include "engine/core/component.h"

namespace game {

class ButtonTap : public engine::Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
  void OnClick();
};

}  // namespace game
