/*
 * Chooses a World's vibration backend, by run mode first and build platform second, and looks it
 * up for callers.
 */
#include "engine/platform/vibration.h"

#include <memory>

#include "engine/core/world.h"
#include "engine/platform/page_vibration.h"
#include "engine/platform/sdl_rumble.h"
#include "engine/platform/silent_vibration.h"

namespace engine {

Vibration& Vibration::Of(World& world) {
  if (auto* v = world.System<Vibration>()) return *v;
  return *world.Install(std::make_unique<SilentVibration>(world));
}

void InstallVibration(World& world) {
  // Whatever is installed stays, even the silent backend an earlier Of() put in, so this must run
  // before the first Of().
  if (world.System<Vibration>()) return;
  if (world.options().headless) {
    world.Install(std::make_unique<SilentVibration>(world));
    return;
  }
#ifdef __EMSCRIPTEN__
  world.Install(std::make_unique<PageVibration>());
#else
  world.Install(std::make_unique<SdlRumble>());
#endif
}

}  // namespace engine
