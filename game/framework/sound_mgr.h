#pragma once
// SoundMgr: background music on one looping source and short sounds on a second one, clips
// loaded by name from "Sound/". A name asked for again sooner than playCD after it was last
// accepted is skipped, so that a burst of identical requests plays once. It lives on the boot
// object; its sources are the children "musicBg" and "soundGo", built when it starts. With the
// bus traced (--trace-bus), each sound and each music started is logged with its frame.

#include <map>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/ref.h"
#include "game/framework/singleton_component.h"

namespace game {

class SoundMgr : public SingletonComponent<SoundMgr> {
 public:
  // Far below any frame step, far above the rounding of a sum of float steps.
  static constexpr double kTimeRounding = 1e-6;

  engine::Ref<engine::AudioSource> soundSource;  // short sounds, several at once
  engine::Ref<engine::AudioSource> bgSource;     // the music, looping
  // Game time, in seconds since the start, at which each name was last accepted; kept at the
  // engine clock's precision, which a float loses after a few hours.
  std::map<std::string, double> playRecord;
  float playCD = 0.1f;

  void OnStart() override;

  // Replaces the music with the clip "Sound/" + name from its start.
  void PlayMusic(const std::string& name);
  void StopMusic();
  bool IsMusicPlaying() const;
  // Seconds of the music's clip; 0 before any music was set.
  float GetMusicLength() const;
  // Plays "Sound/" + name once over the other short sounds, unless the cool-down skips it.
  void PlaySound(const std::string& name);
  void SetMusicVol(float volume, bool close);
  void SetSoundVo(float volume, bool close);

 private:
  engine::AudioSource* BuildSource(const char* name);
  static engine::AudioSource& Started(const engine::Ref<engine::AudioSource>& source);
};

}  // namespace game
