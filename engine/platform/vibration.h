#pragma once
// Vibration: the World's way to shake the device in the player's hand. One backend is installed
// when the World is made (InstallVibration); a World without one gets a SilentVibration on first
// use.
//   SdlRumble         the desktop: SDL's haptic rumble on the first device that has one; nothing
//                     on a machine without one (the device is looked for at the first request)
//   PageVibration     the browser: the page's navigator.vibrate, where the browser has it
//   SilentVibration   headless runs and tests: nothing shakes, every request is kept
// A request never allocates once the backend has opened: the game asks for one on every hit.

#include "engine/core/world_system.h"

namespace engine {

class World;

class Vibration : public WorldSystem {
 public:
  static Vibration& Of(World& world);

  virtual const char* name() const = 0;
  // One vibration of `seconds` at `strength` (0..1; a browser knows no strength). A request
  // while the last still runs replaces it.
  virtual void Vibrate(float seconds, float strength) = 0;
};

// SilentVibration when headless, else the platform's own.
void InstallVibration(World& world);

}  // namespace engine
