#pragma once
// PageVibration: the browser's vibration, the page's navigator.vibrate. A browser without it
// (most desktops, some phones) and a page the player has not touched yet ignore the request.

#include "engine/platform/vibration.h"

namespace engine {

class PageVibration : public Vibration {
 public:
  const char* name() const override { return "page"; }
  void Vibrate(float seconds, float strength) override;
};

}  // namespace engine
