#pragma once
// FeedbackMgr: what the player hears and feels at the game's events. Each cue is a short sound
// through SoundMgr (its cool-down keeps bursts sane) and, for the hits that matter, a vibration.
// The two switches are set from the stored settings by the screens; a switch that is off asks
// for nothing. A cue allocates nothing once its sound has played once. With the bus traced
// (--trace-bus), each vibration asked for is logged with its frame, as SoundMgr logs each sound
// started.

#include <string>

#include "game/framework/singleton.h"

namespace game {

enum class FeedbackCue {
  Shot,        // an enemy fires
  ShieldHit,   // a bullet strikes the raised shield
  BodyHit,     // a bullet strikes the hero's body
  Defeat,      // the hero dies
  RushStart,   // a release sends the hero running
  EnemyDown,   // an enemy is killed
  CrateBurst,  // a crate bursts
  Victory,     // the level is won
  Tap,         // a button of a screen
  SwitchOn,    // the vibration switch turned on: a buzz, no sound
};

class FeedbackMgr : public Singleton<FeedbackMgr> {
 public:
  static inline const std::string kMusic = "bgm";

  bool soundOn = true;      // sounds and music: the music switch
  bool vibrationOn = true;  // the vibration switch

  void Cue(FeedbackCue cue);
  // The music loop while a playing screen is up, and silence when it goes or the switch is off.
  void SetMusicPlaying(bool playing);
  // Applies both switches at once: the music follows the sound switch.
  void SetSwitches(bool sound, bool vibration);
  // Back to the state of a fresh process (tests sharing one process).
  void Reset();

 private:
  void Vibrate(float seconds, float strength);

  bool musicWanted_ = false;  // a playing screen is up
};

}  // namespace game
