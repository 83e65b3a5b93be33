/*
 * Plays nothing and works out from the World's unscaled clock, at each query, whether a voice
 * would still sound, so no per-frame update is needed.
 */
#include "engine/audio/silent_audio.h"

#include <algorithm>

#include "engine/audio/sound_clip.h"
#include "engine/core/world.h"

namespace engine {

VoiceId SilentAudio::Start(const SoundClip& clip, float volume, bool loop) {
  // Ended voices leave the map at the next start, so until then an entry may be stale and readers
  // go through IsSounding.
  ForgetEnded();
  VoiceId id = nextId_++;
  voices_[id] = Voice{world_.time().unscaledTime, clip.length(), volume, loop};
  history_.push_back(Started{clip.name(), volume, loop});
  return id;
}

void SilentAudio::Stop(VoiceId voice) { voices_.erase(voice); }

void SilentAudio::SetVolume(VoiceId voice, float volume) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = volume;
}

bool SilentAudio::IsSounding(VoiceId voice) const {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return false;
  const Voice& v = it->second;
  // Strictly less: a 0.5 s clip started at 2.0 no longer sounds at 2.5, and a zero-length clip
  // sounds only when looped.
  return v.loop || world_.time().unscaledTime - v.startedAt < v.length;
}

float SilentAudio::VolumeOf(VoiceId voice) const {
  return IsSounding(voice) ? voices_.at(voice).volume : 0.0f;
}

size_t SilentAudio::soundingCount() const {
  return std::count_if(voices_.begin(), voices_.end(),
                       [this](const auto& entry) { return IsSounding(entry.first); });
}

void SilentAudio::ForgetEnded() {
  std::erase_if(voices_, [this](const auto& entry) { return !IsSounding(entry.first); });
}

}  // namespace engine
