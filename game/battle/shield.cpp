#include "game/battle/shield.h"

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/tween/tweens.h"

namespace game {

void Shield::ShakePostion() {
  if (isShake) return;
  isShake = true;
  engine::ShakeSettings s;
  s.duration = 0.1f;
  s.strength = engine::Vec3(0.1f);
  s.vibration = 10;
  s.randomness = 90;
  s.snapping = false;
  s.fadeOut = true;
  engine::TweenOptions options;
  engine::Ref<Shield> self(this);
  options.onDone = [self] {
    if (self) self->isShake = false;
  };
  shake_ = engine::tween::Shake(transform(), s, options);
}

}  // namespace game
