#pragma once
// DeviceAudio: the machine's audio device, opened when the first sound starts. A run that plays
// nothing loads no audio library, makes no mixing thread and holds no device (on a phone: no
// audio session kept awake for a silent screen). When the device does not open, the voices go on
// as SilentAudio's, which keep their state, as a machine without a device always has.

#include <memory>

#include "engine/audio/audio_backend.h"

namespace engine {

class DeviceAudio : public AudioBackend {
 public:
  explicit DeviceAudio(World& world) : world_(world) {}
  ~DeviceAudio() override;

  // Opens the device now rather than with the first sound (once; a failure is said once).
  void Open();
  // "device" until it opens, then the name of what plays it.
  const char* name() const override;
  VoiceId Start(const SoundClip& clip, float volume, bool loop) override;
  void Stop(VoiceId voice) override;
  void SetVolume(VoiceId voice, float volume) override;
  bool IsSounding(VoiceId voice) const override;

 private:
  World& world_;
  std::unique_ptr<AudioBackend> output_;  // null until Open
};

}  // namespace engine
