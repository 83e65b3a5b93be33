#include "engine/audio/audio_setup.h"

#include "engine/assets/component_registry.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/device_audio.h"
#include "engine/audio/silent_audio.h"
#include "engine/core/world.h"
#include "engine/platform/browser_page.h"

namespace engine {

void InstallAudio(World& world) {
  if (world.System<AudioBackend>()) return;
  if (world.options().headless) {
    world.Install(std::make_unique<SilentAudio>(world));
    return;
  }
  // The device opens with the first sound, or at once where a page's first touch resumes it.
  auto* device = world.Install(std::make_unique<DeviceAudio>(world));
  if constexpr (kAudioDeviceOpensAtStart) device->Open();
}

void RegisterAudioComponents(ComponentRegistry& registry) { registry.Register<AudioSource>(); }

}  // namespace engine
