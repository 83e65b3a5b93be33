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

  void Tweens(World& world) override;

 private:
  // Moves one tween on by dt; returns whether it reached its end this time.
  static bool Advance(TweenState& t, float dt);

  std::vector<std::shared_ptr<TweenState>> tweens_;
};

}  // namespace engine
