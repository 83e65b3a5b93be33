/*
 * Builds the tweens that move, scale, turn, fade and shake things. The free functions read the
 * starting value at the call, wrap the change in a function of eased progress, and hand it to
 * Start, which registers a new state with the World's tween system. ReusableTurn and ReusableShake
 * instead keep one state and one Run, rewrite them on each start and add the same state again.
 * Targets are reached through a Ref and watched through a life token.
 */
#include "engine/tween/tweens.h"

#include <memory>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/alpha_group.h"

namespace engine::tween {
namespace {

// `target` only decides how long the tween lives: the state holds its token, and the tween system
// ends the tween when that expires. What is changed is up to `apply`.
Tween Start(World& world, const Tracked& target, float duration, TweenOptions options,
            std::function<void(float)> apply) {
  auto state = std::make_shared<TweenState>();
  state->target = target.lifeToken();
  state->duration = duration;
  state->options = std::move(options);
  state->apply = std::move(apply);
  return TweenSystem::Of(world).Add(std::move(state));
}

// Runs `set` on the transform while its object lives.
template <typename F>
std::function<void(float)> OnTransform(Transform& transform, F set) {
  // A Ref to the object is kept rather than the transform's address, so each call can find out
  // whether the object still exists.
  Ref<SceneObject> object(&transform.object());
  return [object, set](float k) {
    if (SceneObject* o = object.get()) set(o->transform(), k);
  };
}

}  // namespace

Tween MoveLocal(Transform& transform, const Vec3& to, float duration, TweenOptions options,
                bool snapping) {
  // Read now, so a move started while another is under way begins from the current position, not
  // from the other's target.
  Vec3 from = transform.localPosition();
  return Start(transform.object().world(), transform.object(), duration, std::move(options),
               OnTransform(transform, [from, to, snapping](Transform& t, float k) {
                 Vec3 p = glm::mix(from, to, k);
                 // Rounding applies to the last step too: a snapped move to x = 2.6 ends at 3.
                 t.SetLocalPosition(snapping ? glm::round(p) : p);
               }));
}

Tween ScaleLocal(Transform& transform, const Vec3& to, float duration, TweenOptions options) {
  Vec3 from = transform.localScale();
  return Start(transform.object().world(), transform.object(), duration, std::move(options),
               OnTransform(transform, [from, to](Transform& t, float k) {
                 t.SetLocalScale(glm::mix(from, to, k));
               }));
}

namespace {

Quat LookTurn(const Transform& transform, const Vec3& point, const Vec3& up) {
  Vec3 direction = point - transform.position();
  // A point at the transform's own position gives no direction to look in, so the present rotation
  // is kept.
  return glm::length(direction) < 1e-6f ? transform.rotation() : LookRotation(direction, up);
}

Tween TurnTo(Transform& transform, const Quat& to, float duration, TweenOptions options) {
  Quat from = transform.rotation();
  // slerp takes the shorter arc between the two orientations.
  return Start(transform.object().world(), transform.object(), duration, std::move(options),
               OnTransform(transform, [from, to](Transform& t, float k) {
                 t.SetRotation(glm::slerp(from, to, k));
               }));
}

}  // namespace

Tween RotateTo(Transform& transform, const Vec3& eulerDegrees, float duration,
               TweenOptions options) {
  return TurnTo(transform, QuatFromEuler(eulerDegrees), duration, std::move(options));
}

// The goal is worked out once, from the position at the call; moving the object during the turn
// does not aim it anew.
Tween LookAt(Transform& transform, const Vec3& point, float duration, const Vec3& up,
             TweenOptions options) {
  return TurnTo(transform, LookTurn(transform, point, up), duration, std::move(options));
}

Tween Fade(AlphaGroup& group, float to, float duration, TweenOptions options) {
  float from = group.alpha;
  Ref<AlphaGroup> target(&group);
  return Start(group.world(), group, duration, std::move(options), [target, from, to](float k) {
    // The Ref is to the group itself, since the component is what this tween watches.
    if (AlphaGroup* g = target.get()) g->alpha = from + (to - from) * k;
  });
}

Tween Shake(Transform& transform, const ShakeSettings& shake, TweenOptions options) {
  World& world = transform.object().world();
  // Shared because std::function copies what it captures; copies of the function then use one
  // path. All random draws happen here, none while the shake runs.
  auto path = std::make_shared<ShakePath>(shake, world.random());
  // Each frame sets origin plus offset, so other changes to the local position during the shake
  // are overwritten.
  Vec3 origin = transform.localPosition();
  bool snapping = shake.snapping;
  // The caller's ease is replaced: it would bend the timing of the jumps, and fadeOut already
  // shapes their size.
  options.ease = Ease::Linear;
  return Start(world, transform.object(), shake.duration, std::move(options),
               OnTransform(transform, [path, origin, snapping](Transform& t, float k) {
                 Vec3 p = origin + path->At(k);
                 t.SetLocalPosition(snapping ? glm::round(p) : p);
               }));
}

// `set` has no guard of its own. The tween system checks the owner's token before each advance, so
// whatever `set` touches should live as long as `owner`.
Tween Animate(World& world, const Tracked& owner, float from, float to, float duration,
              std::function<void(float)> set, TweenOptions options) {
  return Start(world, owner, duration, std::move(options),
               [from, to, set = std::move(set)](float k) { set(from + (to - from) * k); });
}

}  // namespace engine::tween

namespace engine {

Tween ReusableTurn::LookAt(Transform& transform, const Vec3& point, float duration,
                          const Vec3& up) {
  // The state and its function are built on the first call only; later calls just rewrite the
  // fields. The function holds `run_` and not `this`, so it does not depend on where this object
  // lives.
  if (!state_) {
    run_ = std::make_shared<Run>();
    state_ = std::make_shared<TweenState>();
    // As tween::TurnTo: slerp takes the shorter arc between the two orientations.
    state_->apply = [run = run_](float k) {
      if (SceneObject* o = run->object.get()) o->transform().SetRotation(glm::slerp(run->from, run->to, k));
    };
  }
  SceneObject& object = transform.object();
  run_->from = transform.rotation();
  run_->to = tween::LookTurn(transform, point, up);
  run_->object = Ref<SceneObject>(&object);
  state_->target = object.lifeToken();
  state_->duration = duration;
  state_->elapsed = 0;
  // Revives a state that had finished or been stopped. Handles from earlier starts share it, so
  // they report running again as well.
  state_->ended = false;
  return TweenSystem::Of(object.world()).Add(state_);
}

void ReusableShake::Create() {
  run_ = std::make_shared<Run>();
  state_ = std::make_shared<TweenState>();
  state_->options = options_;
  // Set after the options are copied, so a shake stays linear whatever ease they carry.
  state_->options.ease = Ease::Linear;
  state_->apply = [run = run_](float k) {
    SceneObject* o = run->object.get();
    if (!o) return;
    Vec3 p = run->origin + run->path.At(k);
    o->transform().SetLocalPosition(run->snapping ? glm::round(p) : p);
  };
}

Tween ReusableShake::Start(Transform& transform, const ShakeSettings& shake) {
  if (!state_) Create();
  SceneObject& object = transform.object();
  World& world = object.world();
  // Makes the same draws as a new ShakePath would, so a reused shake uses up the World's random
  // sequence just as tween::Shake does.
  run_->path.Redraw(shake, world.random());
  // A restart in the middle of a shake takes the displaced position as its origin, and the new
  // shake comes to rest there.
  run_->origin = transform.localPosition();
  run_->snapping = shake.snapping;
  run_->object = Ref<SceneObject>(&object);
  state_->target = object.lifeToken();
  state_->duration = shake.duration;
  // Without the reset a finished state would start at full progress and complete in its first
  // frame.
  state_->elapsed = 0;
  state_->ended = false;
  return TweenSystem::Of(world).Add(state_);
}

}  // namespace engine
