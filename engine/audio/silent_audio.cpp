/*
 * Simulates playback without any output: voices are list entries, and whether one sounds is worked
 * out from the world's unscaled time. An ended voice keeps its entry until the next Start sweeps
 * it out, so being in the list does not mean sounding.
 */
#include "engine/audio/silent_audio.h"

#include <algorithm>

#include "engine/audio/sound_clip.h"
#include "engine/core/world.h"

namespace engine {

SilentAudio::SilentAudio(World& world) : world_(world) {
  voices_.reserve(128);
  history_.reserve(kKept);
}

VoiceId SilentAudio::Start(const SoundClip& clip, float volume, bool loop) {
  // Sweeping first lets the new voice reuse the room of ended ones.
  ForgetEnded();
  VoiceId id = nextId_++;
  voices_.emplace_back(id, Voice{world_.time().unscaledTime, clip.length(), volume, loop});
  ++startCount_;
  if (history_.size() < kKept) history_.push_back(Started{clip.name(), volume, loop});
  return id;
}

const SilentAudio::Voice* SilentAudio::Find(VoiceId voice) const {
  auto it = std::find_if(voices_.begin(), voices_.end(),
                         [voice](const auto& entry) { return entry.first == voice; });
  return it == voices_.end() ? nullptr : &it->second;
}

void SilentAudio::Stop(VoiceId voice) {
  std::erase_if(voices_, [voice](const auto& entry) { return entry.first == voice; });
}

void SilentAudio::SetVolume(VoiceId voice, float volume) {
  if (Voice* v = Find(voice)) v->volume = volume;
}

bool SilentAudio::IsSounding(VoiceId voice) const {
  const Voice* v = Find(voice);
  if (!v) return false;
  // A 1 s clip started at 2.0 sounds at 2.9 but no longer at 3.0.
  return v->loop || world_.time().unscaledTime - v->startedAt < v->length;
}

float SilentAudio::VolumeOf(VoiceId voice) const {
  // An ended voice may still have an entry with its old volume, so IsSounding is asked first; when
  // it is true, Find cannot return null.
  return IsSounding(voice) ? Find(voice)->volume : 0.0f;
}

size_t SilentAudio::soundingCount() const {
  return std::count_if(voices_.begin(), voices_.end(),
                       [this](const auto& entry) { return IsSounding(entry.first); });
}

void SilentAudio::ForgetEnded() {
  std::erase_if(voices_, [this](const auto& entry) { return !IsSounding(entry.first); });
}

}  // namespace engine
