#include "engine/audio/device_audio.h"

#include "engine/audio/sdl_mixer_audio.h"
#include "engine/audio/silent_audio.h"

namespace engine {

DeviceAudio::~DeviceAudio() = default;

const char* DeviceAudio::name() const { return output_ ? output_->name() : "device"; }

void DeviceAudio::Open() {
  if (output_) return;
  output_ = SdlMixerAudio::TryOpen();  // logs why when it cannot
  if (!output_) output_ = std::make_unique<SilentAudio>(world_);
}

VoiceId DeviceAudio::Start(const SoundClip& clip, float volume, bool loop) {
  Open();
  return output_->Start(clip, volume, loop);
}

// Voices come from Start alone: before it there is none to stop, change or hear.
void DeviceAudio::Stop(VoiceId voice) {
  if (output_) output_->Stop(voice);
}

void DeviceAudio::SetVolume(VoiceId voice, float volume) {
  if (output_) output_->SetVolume(voice, volume);
}

bool DeviceAudio::IsSounding(VoiceId voice) const { return output_ && output_->IsSounding(voice); }

}  // namespace engine
