/*
 * Turns one component's play requests into voices of its world's audio backend. Play keeps a
 * single voice in main_, while PlayOnTop adds each voice to onTop_ with its own scale, so that
 * SetVolume, Stop and isPlaying can reach them later. Voices that end by themselves stay in onTop_
 * until a later PlayOnTop or Stop removes them.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/assets/resources.h"
#include "engine/audio/sound_clip.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace engine {

void AudioSource::Describe(Fields<AudioSource>& f) {
  f.Add("clip", &AudioSource::clipPath_)
      .Add("loop", &AudioSource::loop_)
      .Add("volume", &AudioSource::volume_);
}

AudioBackend& AudioSource::backend() const { return AudioBackend::Of(world()); }

void AudioSource::OnCreate() {
  // Room for every sound a busy level has sounding on top at once, so that playing one
  // allocates nothing (a sound player's cool-down keeps them to a few dozen).
  onTop_.reserve(kOnTopRoom);
  volume_ = std::clamp(volume_, 0.0f, 1.0f);
  // A clip already set through SetClip wins over the path.
  if (clipPath_.empty() || clip_) return;
  const Asset* asset = Resources::Of(world()).Load(clipPath_, AssetKind::Sound);
  if (!asset) {
    Log::Error("AudioSource on " + object().name() + ": no sound at " + clipPath_);
    return;
  }
  clip_ = SoundClip::Of(*asset);
}

void AudioSource::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  if (!main_ && onTop_.empty()) return;
  AudioBackend& out = backend();
  if (main_) out.SetVolume(main_, volume_);
  for (const OnTop& s : onTop_) out.SetVolume(s.voice, volume_ * s.scale);
}

void AudioSource::Play() {
  if (!clip_ || !isActiveAndEnabled()) return;
  AudioBackend& out = backend();
  // main_ holds one id, so the old voice is stopped before its id is overwritten; a looping one
  // would otherwise sound on with nothing left to stop it.
  if (main_) out.Stop(main_);
  main_ = out.Start(*clip_, volume_, loop_);
}

void AudioSource::PlayOnTop(const SoundClip& clip, float volumeScale) {
  if (!isActiveAndEnabled()) return;
  ForgetEnded();
  // The scale is kept uncapped for later volume changes; only the starting volume is capped. At
  // volume 0.5, a scale of 1.5 starts at 0.75 and a scale of 3 at 1.
  float scale = std::max(volumeScale, 0.0f);
  if (VoiceId voice = backend().Start(clip, std::min(volume_ * scale, 1.0f), false))
    onTop_.push_back(OnTop{voice, scale});
}

void AudioSource::Stop() {
  // Disabling or destroying a source that never played ends here, without asking for the backend.
  if (!main_ && onTop_.empty()) return;
  AudioBackend& out = backend();
  if (main_) out.Stop(main_);
  for (const OnTop& s : onTop_) out.Stop(s.voice);
  main_ = 0;
  onTop_.clear();
}

bool AudioSource::isPlaying() const {
  if (!main_ && onTop_.empty()) return false;
  AudioBackend& out = backend();
  if (main_ && out.IsSounding(main_)) return true;
  return std::any_of(onTop_.begin(), onTop_.end(),
                     [&](const OnTop& s) { return out.IsSounding(s.voice); });
}

float AudioSource::clipLength() const { return clip_ ? clip_->length() : 0.0f; }

void AudioSource::ForgetEnded() {
  AudioBackend& out = backend();
  std::erase_if(onTop_, [&](const OnTop& s) { return !out.IsSounding(s.voice); });
}

}  // namespace engine
