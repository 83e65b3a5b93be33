/*
 * Plays one reusable shake, gated by isShake: ShakePostion sets the flag and the tween's onDone
 * clears it. OnCreate must run first, as it builds the shake.
 */
#include "game/battle/shield.h"

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace game {
namespace {

engine::ShakeSettings StrikeShake() {
  engine::ShakeSettings s;
  s.duration = 0.1f;
  s.strength = engine::Vec3(0.1f);
  s.vibration = 10;
  s.randomness = 90;
  s.snapping = false;
  s.fadeOut = true;
  return s;
}

}  // namespace

void Shield::OnCreate() {
  isShake = false;
  engine::TweenOptions options;
  // Captured in place of a raw pointer, so the callback can test it first.
  engine::Ref<Shield> self(this);
  options.onDone = [self] {
    if (self) self->isShake = false;
  };
  shake_ = engine::ReusableShake(std::move(options));
}

void Shield::ShakePostion() {
  if (isShake) return;
  isShake = true;
  shake_.Start(transform(), StrikeShake());
}

}  // namespace game
