#pragma once
// ButtonTap: on any button, plays the tap when it is clicked; buttons that do more on a click
// build on it.

#include "engine/core/component.h"

namespace game {

class ButtonTap : public engine::Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
  virtual void OnClick();
};

}  // namespace game
