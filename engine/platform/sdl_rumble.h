#pragma once
// SdlRumble: the desktop's vibration, SDL's haptic rumble on the first haptic device that can
// rumble (a game pad, a phone-like tablet). The haptic system is started and the device looked
// for at the first request, once; without one every request does nothing.

#include "engine/platform/vibration.h"

namespace engine {

class SdlRumble : public Vibration {
 public:
  SdlRumble() = default;
  ~SdlRumble() override;
  SdlRumble(const SdlRumble&) = delete;
  SdlRumble& operator=(const SdlRumble&) = delete;

  // "rumble" once a device was found, else "none" ("rumble?" before the first request).
  const char* name() const override;
  void Vibrate(float seconds, float strength) override;

 private:
  void Open();

  bool opened_ = false;
  bool started_ = false;    // the haptic subsystem is up and must be shut down again
  void* device_ = nullptr;  // SDL_Haptic*
};

}  // namespace engine
