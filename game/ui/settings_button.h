#pragma once
// SettingsButton: on a button of a screen, opens the settings screen when clicked.

#include "engine/core/component.h"

namespace game {

class SettingsButton : public engine::Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
  void OnClick();
};

}  // namespace game
