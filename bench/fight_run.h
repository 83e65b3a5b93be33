#pragma once
// A headless game on one scene with a scripted fight: the hero raises its shield toward the
// enemies, holds it while they fire their volleys, rushes a few steps and back, and every third
// rush goes through the nearest living enemy, which falls; a fallen hero clicks RESTART and a
// winner END, as an input file's clicks do. Frames are fixed 1/60 s steps.

#include <string>

#include "engine/testing/stage.h"

namespace engine {
class InputScript;
}

namespace bench {

class FightRun {
 public:
  explicit FightRun(const std::string& scene);

  bool booted() const { return booted_; }
  // Ticks until the first in-game frame; returns the frames it took (-1: the scene never got
  // there).
  int Boot();
  // One frame of the fight.
  void Frame();
  size_t objectCount();
  // What the last frame cost, phase by phase.
  const engine::FrameTimings& lastFrameTimings() { return stage_.world().lastFrameTimings(); }
  // The fingerprint of the whole scene (positions, rotations, activity): two runs of the same
  // fight that agree on it played the same game.
  uint64_t stateHash();
  // The same without the object pool's objects (idle ones and effects playing): what changes
  // when the pool is filled at load to another size than play grew it to.
  uint64_t playHash();

 private:
  engine::Stage stage_;
  engine::InputScript* input_ = nullptr;
  engine::Vec3 target_{0};
  long release_ = 0;
  std::string scene_;
  bool booted_ = false;
  long frame_ = 0;
};

}  // namespace bench
