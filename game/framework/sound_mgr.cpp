#include "game/framework/sound_mgr.h"

#include <fmt/format.h>

#include <stdexcept>

#include "engine/audio/sound_clip.h"
#include "engine/core/world.h"
#include "game/framework/local_asset_mgr.h"
#include "game/framework/send.h"
#include "game/framework/util.h"

namespace game {
namespace {

// The clip of a sound asset; the loader or the clip reader has logged what went wrong.
const engine::SoundClip* LoadClip(const std::string& name) {
  const engine::Asset* asset = LocalAssetMgr::Instance().Load_Music(name);
  return asset ? engine::SoundClip::Of(*asset) : nullptr;
}

// One line per sound or music started, for scripts that check what a play sounded like.
void TraceStart(const char* what, const std::string& name, engine::World& world) {
  if (!Send::Instance().trace) return;
  engine::Log::Info(fmt::format("{} frame={} {}", what, world.time().frameCount, name));
}

}  // namespace

void SoundMgr::OnStart() {
  bgSource = BuildSource("musicBg");
  bgSource->SetLoop(true);
  soundSource = BuildSource("soundGo");
}

engine::AudioSource* SoundMgr::BuildSource(const char* name) {
  engine::SceneObject* child = world().CreateObject(name, &object());
  return Util::AddMissingComponent<engine::AudioSource>(child);
}

engine::AudioSource& SoundMgr::Started(const engine::Ref<engine::AudioSource>& source) {
  if (!source) throw std::logic_error("SoundMgr: its sources are built when it starts");
  return *source;
}

void SoundMgr::PlayMusic(const std::string& name) {
  const engine::SoundClip* clip = LoadClip(name);
  if (!clip) return;
  engine::AudioSource& music = Started(bgSource);
  music.SetClip(clip);
  music.Play();
  TraceStart("music", name, world());
}

void SoundMgr::StopMusic() {
  if (bgSource) bgSource->Stop();
}

bool SoundMgr::IsMusicPlaying() const { return bgSource && bgSource->isPlaying(); }

float SoundMgr::GetMusicLength() const { return bgSource ? bgSource->clipLength() : 0.0f; }

void SoundMgr::PlaySound(const std::string& name) {
  double now = world().time().time;
  auto last = playRecord.find(name);
  if (last != playRecord.end()) {
    // Game time is a sum of float frame steps, so a request exactly playCD later may read a
    // hair short of it (five steps of 0.02 s); a gap short only by that rounding plays.
    if (now - last->second < static_cast<double>(playCD) - kTimeRounding) return;
    last->second = now;
  } else {
    playRecord.emplace(name, now);
  }
  // A clip that cannot be loaded still starts the cool-down of its name.
  const engine::SoundClip* clip = LoadClip(name);
  if (!clip) return;
  Started(soundSource).PlayOnTop(*clip);
  TraceStart("sound", name, world());
}

void SoundMgr::SetMusicVol(float volume, bool close) {
  Started(bgSource).SetVolume(close ? 0.0f : volume);
}

void SoundMgr::SetSoundVo(float volume, bool close) {
  Started(soundSource).SetVolume(close ? 0.0f : volume);
}

}  // namespace game
