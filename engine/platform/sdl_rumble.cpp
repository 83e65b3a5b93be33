/*
 * Turns vibration requests into SDL haptic rumble. The first Vibrate runs Open, which loads the
 * haptic functions, starts the subsystem and keeps the first device that can rumble in `device_`;
 * later requests go straight to that device. `opened_`, `started_` and `device_` record how far
 * this got, and the destructor undoes only the steps that succeeded.
 */
#include "engine/platform/sdl_rumble.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/platform/sdl_api.h"

namespace engine {
namespace {

// The haptic functions, from the SDL library the window has loaded already.
#define SR_HAPTIC_FUNCTIONS(X) \
  X(NumHaptics)                \
  X(HapticOpen)                \
  X(HapticClose)               \
  X(HapticRumbleSupported)     \
  X(HapticRumbleInit)          \
  X(HapticRumblePlay)          \
  X(HapticRumbleStop)

struct HapticApi {
#define SR_HAPTIC_FIELD(name) decltype(&::SDL_##name) name;
  SR_HAPTIC_FUNCTIONS(SR_HAPTIC_FIELD)
#undef SR_HAPTIC_FIELD
};

const HapticApi* LoadHaptic(std::string& error) {
  static std::string loadError;
  static const HapticApi* loaded = []() -> const HapticApi* {
    static HapticApi api;
    void* lib = SharedLibrary::Open("libSDL2-2.0.so.0", loadError);
    if (!lib) return nullptr;
    bool ok = true;
#define SR_HAPTIC_FIND(name) ok = ok && SharedLibrary::Find(lib, "SDL_" #name, api.name, loadError);
    SR_HAPTIC_FUNCTIONS(SR_HAPTIC_FIND)
#undef SR_HAPTIC_FIND
    return ok ? &api : nullptr;
  }();
  if (!loaded) error = loadError;
  return loaded;
}

}  // namespace

SdlRumble::~SdlRumble() {
  std::string error;
  const HapticApi* haptic = device_ ? LoadHaptic(error) : nullptr;
  if (haptic) haptic->HapticClose(static_cast<SDL_Haptic*>(device_));
  // The device is closed before its subsystem stops. `started_` is set only after SdlApi::Load has
  // succeeded, so the table is not null here.
  if (started_) SdlApi::Load(error)->QuitSubSystem(SDL_INIT_HAPTIC);
}

const char* SdlRumble::name() const {
  if (!opened_) return "rumble?";
  return device_ ? "rumble" : "none";
}

void SdlRumble::Open() {
  // Set before anything can fail, so that a failed search is not repeated and logged at each
  // request.
  opened_ = true;
  std::string error;
  const SdlApi* sdl = SdlApi::Load(error);
  const HapticApi* haptic = sdl ? LoadHaptic(error) : nullptr;
  if (!haptic) {
    Log::Info("vibration: no SDL haptics (" + error + "); nothing vibrates");
    return;
  }
  if (sdl->InitSubSystem(SDL_INIT_HAPTIC) != 0) {
    Log::Info(std::string("vibration: no haptic system (") + sdl->GetError() +
              "); nothing vibrates");
    return;
  }
  started_ = true;
  int count = haptic->NumHaptics();
  // Stops at the first device kept; one that opens but cannot rumble is closed again before the
  // next is tried.
  for (int i = 0; i < count && !device_; ++i) {
    SDL_Haptic* device = haptic->HapticOpen(i);
    if (!device) continue;
    if (haptic->HapticRumbleSupported(device) == SDL_TRUE && haptic->HapticRumbleInit(device) == 0)
      device_ = device;
    else
      haptic->HapticClose(device);
  }
  Log::Info(device_ ? "vibration: rumble on the first haptic device"
                    : "vibration: no device can rumble; nothing vibrates");
}

void SdlRumble::Vibrate(float seconds, float strength) {
  if (!opened_) Open();
  if (!device_) return;
  std::string error;
  const HapticApi* haptic = LoadHaptic(error);
  // Seconds become whole milliseconds, at most 10000: 0.25 gives 250 and 60 gives 10000, while
  // 0.0004 rounds to 0 and plays nothing, as does a negative time.
  auto ms = static_cast<Uint32>(std::lround(std::clamp(seconds, 0.0f, 10.0f) * 1000));
  if (ms == 0) return;
  haptic->HapticRumblePlay(static_cast<SDL_Haptic*>(device_), std::clamp(strength, 0.0f, 1.0f), ms);
}

}  // namespace engine
