#pragma once
// AudioSource: plays sounds for its scene object. Play starts the source's clip from its
// beginning (looping when `loop` is set), replacing what the last Play started; PlayOnTop adds
// a clip that sounds once over whatever the source already plays. The volume applies to both,
// also to sounds already playing. Only an active source plays; one that stops being active falls
// silent.

#include <string>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/audio/audio_backend.h"
#include "engine/core/component.h"

namespace engine {

class SoundClip;

class AudioSource : public Component {
 public:
  static constexpr size_t kOnTopRoom = 64;

  // "clip": a resource path ("Sound/shot"), "loop", "volume".
  static void Describe(Fields<AudioSource>& f);

  const SoundClip* clip() const { return clip_; }
  void SetClip(const SoundClip* clip) { clip_ = clip; }
  bool loop() const { return loop_; }
  // Takes effect at the next Play.
  void SetLoop(bool loop) { loop_ = loop; }
  float volume() const { return volume_; }
  // Clamped to 0..1.
  void SetVolume(float volume);

  // The clip from its start; nothing without a clip.
  void Play();
  // The clip once, over whatever this source already plays; `volumeScale` multiplies the volume.
  void PlayOnTop(const SoundClip& clip, float volumeScale = 1);
  // Silences everything this source plays.
  void Stop();
  // True while the clip started by Play, or any sound played on top, still sounds.
  bool isPlaying() const;
  // Seconds of the clip; 0 without one.
  float clipLength() const;

  void OnCreate() override;
  void OnDisable() override { Stop(); }
  void OnDestroy() override { Stop(); }

 private:
  struct OnTop {
    VoiceId voice = 0;
    float scale = 1;
  };
  AudioBackend& backend() const;
  void ForgetEnded();

  std::string clipPath_;
  const SoundClip* clip_ = nullptr;
  bool loop_ = false;
  float volume_ = 1;
  VoiceId main_ = 0;
  std::vector<OnTop> onTop_;
};

}  // namespace engine
