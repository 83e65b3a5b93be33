/*
 * Fetches the World's backend or installs a silent one; a call before InstallAudio therefore
 * settles the World on silence.
 */
#include "engine/audio/audio_backend.h"

#include <memory>

#include "engine/audio/silent_audio.h"
#include "engine/core/world.h"

namespace engine {

AudioBackend& AudioBackend::Of(World& world) {
  if (auto* backend = world.System<AudioBackend>()) return *backend;
  return *world.Install(std::make_unique<SilentAudio>(world));
}

}  // namespace engine
