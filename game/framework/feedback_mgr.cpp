/*
 * Turns a game event into a sound and a vibration through a table with one row for each cue. The
 * wish for music is stored apart from the sound switch, so music silenced by the switch comes back
 * when it is turned on again.
 */
#include "game/framework/feedback_mgr.h"

#include <fmt/format.h>

#include <array>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/vibration.h"
#include "game/framework/send.h"
#include "game/framework/sound_mgr.h"

namespace game {
namespace {

struct CueLook {
  std::string sound;  // a clip under "Sound/"
  float vibrate = 0;  // seconds; 0: none
  float strength = 0;
};

// Index by FeedbackCue. A kill and a body hit are short taps, the defeat a long buzz.
const std::array<CueLook, 10>& Looks() {
  // Rows stand in the order of the enumerators: Defeat is 3 and reads the fourth row, 0.4 seconds
  // at full strength. The lookup is unchecked, so a new cue needs a row here and a larger array
  // size.
  static const std::array<CueLook, 10> looks = {{
      {"shot"},
      {"shieldHit"},
      {"bodyHit", 0.06f, 1.0f},
      {"defeat", 0.4f, 1.0f},
      {"rush"},
      {"enemyHit", 0.04f, 0.7f},
      {"crateBurst"},
      {"win"},
      {"tap"},
      {"", 0.05f, 0.7f},
  }};
  return looks;
}

}  // namespace

void FeedbackMgr::Cue(FeedbackCue cue) {
  const CueLook& look = Looks()[static_cast<size_t>(cue)];
  if (soundOn && !look.sound.empty()) {
    if (SoundMgr* sound = SoundMgr::Existing()) sound->PlaySound(look.sound);
  }
  if (look.vibrate > 0) Vibrate(look.vibrate, look.strength);
}

void FeedbackMgr::Vibrate(float seconds, float strength) {
  if (!vibrationOn) return;
  engine::World* world = engine::World::TryGet();
  if (!world) return;
  engine::Vibration::Of(*world).Vibrate(seconds, strength);
  if (Send::Instance().trace)
    engine::Log::Info(fmt::format("vibrate frame={} {:g}s", world->time().frameCount, seconds));
}

void FeedbackMgr::SetMusicPlaying(bool playing) {
  // Stored before the early return, so a wish made while there is no sound player is still known
  // to a later SetSwitches.
  musicWanted_ = playing;
  SoundMgr* sound = SoundMgr::Existing();
  if (!sound || !sound->bgSource) return;
  if (!playing || !soundOn) {
    // A loop that is already running is left alone, so repeated calls do not restart it.
    sound->StopMusic();
  } else if (!sound->IsMusicPlaying()) {
    sound->PlayMusic(kMusic);
  }
}

void FeedbackMgr::SetSwitches(bool sound, bool vibration) {
  soundOn = sound;
  vibrationOn = vibration;
  if (SoundMgr* mgr = SoundMgr::Existing(); mgr && mgr->bgSource) {
    mgr->SetMusicVol(1, !sound);
    mgr->SetSoundVo(1, !sound);
  }
  SetMusicPlaying(musicWanted_);
}

void FeedbackMgr::Reset() {
  soundOn = true;
  vibrationOn = true;
  musicWanted_ = false;
}

}  // namespace game
