#include "engine/audio/audio_setup.h"

#include "engine/assets/component_registry.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/device_audio.h"
#include "engine/audio/silent_audio.h"
#include "engine/core/world.h"

namespace engine {

void InstallAudio(World& world) {
  if (world.System<AudioBackend>()) return;
  if (world.options().headless)
    world.Install(std::make_unique<SilentAudio>(world));
  else
    world.Install(std::make_unique<DeviceAudio>(world));  // the device opens with the first sound
}

void RegisterAudioComponents(ComponentRegistry& registry) { registry.Register<AudioSource>(); }

}  // namespace engine
