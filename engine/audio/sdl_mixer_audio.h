#pragma once
// SdlMixerAudio: voices on the machine's audio device through SDL2_mixer. Each voice takes a
// mixer channel; channels are added when every one is busy. Clips are decoded on their first
// play and kept until the backend closes.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace engine {

class SdlMixerAudio : public AudioBackend {
 public:
  // Opens the default audio device; nullptr (after logging why) when there is none.
  static std::unique_ptr<SdlMixerAudio> TryOpen();
  ~SdlMixerAudio() override;
  SdlMixerAudio(const SdlMixerAudio&) = delete;
  SdlMixerAudio& operator=(const SdlMixerAudio&) = delete;

  const char* name() const override { return "sdl-mixer"; }
  VoiceId Start(const SoundClip& clip, float volume, bool loop) override;
  void Stop(VoiceId voice) override;
  void SetVolume(VoiceId voice, float volume) override;
  bool IsSounding(VoiceId voice) const override;

 private:
  struct Decoded;
  SdlMixerAudio();
  // The channel a voice is on, or -1 once another voice has taken it.
  int ChannelOf(VoiceId voice) const;
  int FreeChannel();
  void* ChunkFor(const SoundClip& clip);

  std::unordered_map<const SoundClip*, std::unique_ptr<Decoded>> chunks_;
  // The voice each channel was last given (0: none). A voice's channel is found in it: a few
  // dozen channels at most, and starting a sound adds no map entry.
  std::vector<VoiceId> channelVoice_;
  VoiceId nextId_ = 1;
};

}  // namespace engine
