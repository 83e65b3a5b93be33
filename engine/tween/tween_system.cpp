/*
 * Holds tween states in two lists: those being advanced, and ended ones waiting for a builder to
 * take them back. Tweens walks the first list each frame and sweeps out ended states only after
 * the walk, so a completion callback can add or restart a tween meanwhile.
 */
#include "engine/tween/tween_system.h"

#include <algorithm>
#include <exception>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

TweenSystem& TweenSystem::Of(World& world) {
  if (auto* s = world.System<TweenSystem>()) return *s;
  return *world.Install(std::make_unique<TweenSystem>());
}

Tween TweenSystem::Add(std::shared_ptr<TweenState> state) {
  if (!state->listed) {
    state->listed = true;
    tweens_.push_back(state);
  }
  return Tween(std::move(state));
}

size_t TweenSystem::runningCount() const {
  return std::count_if(tweens_.begin(), tweens_.end(), [](auto& t) { return !t->ended; });
}

std::shared_ptr<TweenState> TweenSystem::Idle(const void* kind) {
  // From the back: the state that ended last is the likeliest to have no handle left.
  for (size_t i = resting_.size(); i-- > 0;) {
    // A count of one means no handle is left that would mistake the new tween for its own.
    if (resting_[i]->kind != kind || resting_[i].use_count() != 1) continue;
    std::shared_ptr<TweenState> s = std::move(resting_[i]);
    resting_[i] = std::move(resting_.back());
    resting_.pop_back();
    return s;
  }
  return nullptr;
}

void TweenSystem::AddSpare(std::shared_ptr<TweenState> state) {
  state->ended = true;
  resting_.push_back(std::move(state));
}

void TweenSystem::Reserve(size_t running, size_t resting) {
  tweens_.reserve(tweens_.size() + running);
  resting_.reserve(resting_.size() + resting);
}

bool TweenSystem::Advance(TweenState& t, float dt) {
  t.elapsed += dt;
  // A duration of zero ends on its first step.
  float progress = t.duration > 0 ? std::min(t.elapsed / t.duration, 1.0f) : 1.0f;
  t.apply(ApplyEase(t.options.ease, progress));
  return progress >= 1.0f;
}

void TweenSystem::Tweens(World& world) {
  const Time& time = world.time();
  // Callbacks may add tweens; those wait for the next frame.
  size_t count = tweens_.size();
  for (size_t i = 0; i < count; ++i) {
    // Copied, as a callback's Add may reallocate the vector.
    std::shared_ptr<TweenState> t = tweens_[i];
    if (t->ended) continue;
    if (t->target.expired()) {
      t->ended = true;
      continue;
    }
    float dt = t->options.clock == TweenClock::Scaled ? time.deltaTime : time.unscaledDeltaTime;
    if (!Advance(*t, dt)) continue;
    // Set before the callback: a restart from inside it clears the flag again, and the sweep below
    // then keeps the state.
    t->ended = true;
    if (!t->options.onDone) continue;
    try {
      t->options.onDone();
    } catch (const std::exception& e) {
      Log::Error(std::string("tween completion failed: ") + e.what());
    }
  }
  std::erase_if(tweens_, [this](auto& t) {
    if (!t->ended) return false;
    t->listed = false;
    // States come to rest only once the callbacks have returned, so Idle cannot hand out one whose
    // onDone is running.
    if (t->kind) resting_.push_back(t);
    return true;
  });
}

}  // namespace engine
