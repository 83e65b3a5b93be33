#include "engine/audio/audio_setup.h"

#include "engine/assets/component_registry.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/sdl_mixer_audio.h"
#include "engine/audio/silent_audio.h"
#include "engine/core/world.h"

namespace engine {

void InstallAudio(World& world) {
  if (world.System<AudioBackend>()) return;
  if (!world.options().headless) {
    if (auto device = SdlMixerAudio::TryOpen()) {
      world.Install(std::move(device));
      return;
    }
  }
  world.Install(std::make_unique<SilentAudio>(world));
}

void RegisterAudioComponents(ComponentRegistry& registry) { registry.Register<AudioSource>(); }

}  // namespace engine
