#include "engine/audio/audio_setup.h"

#include "engine/assets/component_registry.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/device_audio.h"
#include "engine/audio/silent_audio.h"
#include "engine/core/world.h"

namespace engine {

void InstallAudio(World& world) {
  if (world.System<AudioBackend>()) return;
  if (world.options().headless) {
    world.Install(std::make_unique<SilentAudio>(world));
    return;
  }
  [[maybe_unused]] auto* device =
      world.Install(std::make_unique<DeviceAudio>(world));  // opens with the first sound
#ifdef __EMSCRIPTEN__
  // A browser lets a page sound only after a touch, and the page resumes the device at the
  // player's first touch (web/index.html): it must be there before any sound is played.
  device->Open();
#endif
}

void RegisterAudioComponents(ComponentRegistry& registry) { registry.Register<AudioSource>(); }

}  // namespace engine
