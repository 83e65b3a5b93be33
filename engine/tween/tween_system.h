#pragma once
// TweenSystem: advances every running tween once per frame, in the frame's tween phase, each on
// its own clock. Tweens started during the phase (from a completion callback) begin in the next
// frame. A fault in a completion callback is logged and ends nothing else.

#include <memory>
#include <vector>

#include "engine/core/world_system.h"
#include "engine/tween/tween.h"

namespace engine {

class World;

class TweenSystem : public WorldSystem {
 public:
  // The World's tween system, installed on first use.
  static TweenSystem& Of(World& world);

  // Lists a state to be advanced; a state that is still listed (started again) is not listed twice.
  Tween Add(std::shared_ptr<TweenState> state);
  size_t runningCount() const;

  // A state of that kind (TweenState::kind) that has ended and left the list, and whose handles
  // are all gone, taken back for a new tween; null when there is none. Ended states that carry a
  // kind rest here, so a builder that asks first allocates nothing once as many of its tweens
  // as run at once have been made.
  std::shared_ptr<TweenState> Idle(const void* kind);
  // Lays an unstarted state of some kind to rest, for Idle to hand out.
  void AddSpare(std::shared_ptr<TweenState> state);
  // Room for `running` tweens at once and `resting` states at rest, so that neither list grows
  // in play.
  void Reserve(size_t running, size_t resting);

  void Tweens(World& world) override;

 private:
  // Moves one tween on by dt; returns whether it reached its end this time.
  static bool Advance(TweenState& t, float dt);

  std::vector<std::shared_ptr<TweenState>> tweens_;
  std::vector<std::shared_ptr<TweenState>> resting_;
};

}  // namespace engine
