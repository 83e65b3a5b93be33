#pragma once
// ScreenMusic: on a playing screen, applies the stored sound and vibration switches and keeps
// the music loop going while the screen is up.

#include "engine/core/component.h"

namespace game {

class ScreenMusic : public engine::Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace game
