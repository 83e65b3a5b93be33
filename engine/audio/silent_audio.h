#pragma once
// SilentAudio: the backend of headless runs and of machines without an audio device. Nothing
// is heard, but every voice keeps its state: it sounds from its start for its clip's length in
// unscaled time (looping voices until stopped), and the starts are kept in a history that tests
// read (the first kKept of them). Once warm, a start allocates nothing: headless runs play every
// sound of a level through here.

#include <string_view>
#include <utility>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace engine {

class SilentAudio : public AudioBackend {
 public:
  static constexpr size_t kKept = 1024;
  struct Started {
    std::string_view clip;  // the clip's name, which lives as long as the clip
    float volume = 1;
    bool loop = false;
    bool operator==(const Started&) const = default;
  };

  explicit SilentAudio(World& world);

  const char* name() const override { return "silent"; }
  VoiceId Start(const SoundClip& clip, float volume, bool loop) override;
  void Stop(VoiceId voice) override;
  void SetVolume(VoiceId voice, float volume) override;
  bool IsSounding(VoiceId voice) const override;

  // The volume a sounding voice has now; 0 for one that does not sound.
  float VolumeOf(VoiceId voice) const;
  const std::vector<Started>& history() const { return history_; }
  // Every start, also those past the kept ones.
  size_t startCount() const { return startCount_; }
  size_t soundingCount() const;

 private:
  struct Voice {
    double startedAt = 0;
    float length = 0;
    float volume = 1;
    bool loop = false;
  };
  void ForgetEnded();
  const Voice* Find(VoiceId voice) const;
  Voice* Find(VoiceId voice) {
    return const_cast<Voice*>(static_cast<const SilentAudio&>(*this).Find(voice));
  }

  World& world_;
  // A few dozen voices at most sound at once: a list, searched, adds nothing per start.
  std::vector<std::pair<VoiceId, Voice>> voices_;
  std::vector<Started> history_;
  size_t startCount_ = 0;
  VoiceId nextId_ = 1;
};

}  // namespace engine
