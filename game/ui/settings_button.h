#pragma once
// SettingsButton: on a button of a screen, opens the settings screen when clicked, with the tap.

#include "game/ui/button_tap.h"

namespace game {

class SettingsButton : public ButtonTap {
 public:
  void OnClick() override;
};

}  // namespace game
