#pragma once
// AudioBackend: the World's sound output. A voice is one clip sounding once or in a loop;
// sources start and stop voices and ask whether they still sound. One backend is installed
// when the World is made (InstallAudio); a World without one gets a SilentAudio on first use.

#include <cstdint>

#include "engine/core/world_system.h"

namespace engine {

class SoundClip;
class World;

using VoiceId = uint64_t;  // 0: no voice

class AudioBackend : public WorldSystem {
 public:
  static AudioBackend& Of(World& world);

  virtual const char* name() const = 0;
  // Starts the clip at `volume` (0..1); returns 0 (after logging) when it cannot play.
  virtual VoiceId Start(const SoundClip& clip, float volume, bool loop) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  // False for a voice that ended, was stopped, or never started.
  virtual bool IsSounding(VoiceId voice) const = 0;
};

}  // namespace engine
