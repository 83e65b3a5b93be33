#pragma once
// SilentAudio: the backend of headless runs and of machines without an audio device. Nothing
// is heard, but every voice keeps its state: it sounds from its start for its clip's length in
// unscaled time (looping voices until stopped), and every start is kept in a history that tests
// read.

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace engine {

class SilentAudio : public AudioBackend {
 public:
  struct Started {
    std::string clip;  // the clip's name
    float volume = 1;
    bool loop = false;
    bool operator==(const Started&) const = default;
  };

  explicit SilentAudio(World& world) : world_(world) {}

  const char* name() const override { return "silent"; }
  VoiceId Start(const SoundClip& clip, float volume, bool loop) override;
  void Stop(VoiceId voice) override;
  void SetVolume(VoiceId voice, float volume) override;
  bool IsSounding(VoiceId voice) const override;

  // The volume a sounding voice has now; 0 for one that does not sound.
  float VolumeOf(VoiceId voice) const;
  const std::vector<Started>& history() const { return history_; }
  size_t soundingCount() const;

 private:
  struct Voice {
    double startedAt = 0;
    float length = 0;
    float volume = 1;
    bool loop = false;
  };
  void ForgetEnded();

  World& world_;
  std::unordered_map<VoiceId, Voice> voices_;
  std::vector<Started> history_;
  VoiceId nextId_ = 1;
};

}  // namespace engine
