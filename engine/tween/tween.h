#pragma once
// Tween: the handle of one running animation. Handles are shared: copies name the same tween.
// A tween ends when its time is up (its completion callback then runs), when it is stopped
// (no callback), or when its target is destroyed (no callback either).

#include <functional>
#include <memory>

#include "engine/tween/ease.h"

namespace engine {

class Tracked;

// Which clock drives a tween: the game's scaled time or the unscaled frame time.
enum class TweenClock { Scaled, Unscaled };

struct TweenOptions {
  TweenClock clock = TweenClock::Scaled;
  Ease ease = Ease::OutQuad;
  std::function<void()> onDone;  // runs once, when the tween reaches its end
  // A component of what the tween moves (its object, or one whose life ends with it): the tween
  // then also ends silently once that component is gone, so that onDone may use it. A callback
  // that holds one pointer is kept without a heap block.
  const Tracked* owner = nullptr;
};

// What the tween system keeps of a tween; the builders in tweens.h fill it in.
struct TweenState {
  std::weak_ptr<const void> target;  // the lifetime token of what the tween moves
  float duration = 0;
  float elapsed = 0;
  TweenOptions options;
  std::function<void(float)> apply;  // sets the value for an eased progress of 0..1
  bool ended = false;
  bool listed = false;  // in the tween system's list; a state started again is listed once
  // Set on states the tween system takes back for reuse (TweenSystem::Idle): which builder's.
  const void* kind = nullptr;
};

class Tween {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<TweenState> state) : state_(std::move(state)) {}

  bool running() const { return state_ && !state_->ended; }
  explicit operator bool() const { return running(); }
  // Leaves the value where it is; the completion callback does not run.
  void Stop() {
    if (state_) state_->ended = true;
  }
  bool SameAs(const Tween& other) const { return state_ && state_ == other.state_; }

 private:
  std::shared_ptr<TweenState> state_;
};

}  // namespace engine
