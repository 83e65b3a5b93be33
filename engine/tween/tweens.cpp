/*
 * Builds tween states for the TweenSystem. Each motion struct holds start and end values or a
 * path, and its Apply sets the value for an eased progress. A builder takes a resting state of its
 * motion or makes one, fills it in, and Launch resets its time and flags and lists it.
 * ReusableTurn and ReusableShake work differently: they keep one state of their own and list it
 * again on every start.
 */
#include "engine/tween/tweens.h"

#include <memory>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/alpha_group.h"

namespace engine::tween {
namespace {

// A tween's state with what it moves in one block, taken back by the tween system when the tween
// has ended and started again by the next tween of the same motion: once as many as run at once
// have been made, starting one allocates nothing. The apply function holds one pointer, which
// std::function keeps inline.
template <typename Motion>
struct KeptTween : TweenState {
  Motion motion;

  // Each instantiation has its own address, so Idle matches exactly this motion and Take can cast
  // back without a check.
  static constexpr char kKind = 0;  // its address names the motion

  KeptTween() {
    kind = &kKind;
    // A raw pointer, as the state owns this function: a shared one would keep the state alive
    // through itself.
    apply = [self = this](float k) { self->motion.Apply(k); };
  }
};

template <typename Motion>
std::shared_ptr<KeptTween<Motion>> Take(TweenSystem& system) {
  // A state taken back still holds its last tween's values, so each builder has to set every field
  // of its motion.
  if (auto idle = system.Idle(&KeptTween<Motion>::kKind))
    return std::static_pointer_cast<KeptTween<Motion>>(std::move(idle));
  return std::make_shared<KeptTween<Motion>>();
}

template <typename Motion>
Tween Launch(TweenSystem& system, std::shared_ptr<KeptTween<Motion>> state, const Tracked& target,
             float duration, TweenOptions options) {
  // Only one life is watched: an owner given in the options replaces the target. It is read before
  // the options are moved away.
  const Tracked& life = options.owner ? *options.owner : target;
  state->target = life.lifeToken();
  state->duration = duration;
  state->elapsed = 0;
  state->ended = false;
  state->options = std::move(options);
  return system.Add(std::move(state));
}

// A kept tween of a motion that moves the transform's object; `set` fills the rest of it in.
template <typename Motion, typename Set>
Tween StartOnTransform(Transform& transform, float duration, TweenOptions options, Set set) {
  TweenSystem& system = TweenSystem::Of(transform.object().world());
  auto state = Take<Motion>(system);
  state->motion.object.Reset(&transform.object());
  set(state->motion);
  return Launch(system, std::move(state), transform.object(), duration, std::move(options));
}

Vec3 Snapped(const Vec3& p, bool snapping) { return snapping ? glm::round(p) : p; }

struct MoveMotion {
  Ref<SceneObject> object;
  Vec3 from{0}, to{0};
  bool snapping = false;
  void Apply(float k) {
    // When the options name another owner, the state's token says nothing about this object, so
    // each motion that holds a Ref tests it.
    if (SceneObject* o = object.get())
      o->transform().SetLocalPosition(Snapped(glm::mix(from, to, k), snapping));
  }
};

struct ScaleMotion {
  Ref<SceneObject> object;
  Vec3 from{1}, to{1};
  void Apply(float k) {
    if (SceneObject* o = object.get()) o->transform().SetLocalScale(glm::mix(from, to, k));
  }
};

struct TurnMotion {
  Ref<SceneObject> object;
  Quat from{1, 0, 0, 0}, to{1, 0, 0, 0};
  // slerp takes the shorter arc between the two orientations.
  void Apply(float k) {
    if (SceneObject* o = object.get()) o->transform().SetRotation(glm::slerp(from, to, k));
  }
};

struct FadeMotion {
  Ref<AlphaGroup> group;
  float from = 0, to = 0;
  void Apply(float k) {
    if (AlphaGroup* g = group.get()) g->alpha = from + (to - from) * k;
  }
};

struct ShakeMotion {
  Ref<SceneObject> object;
  ShakePath path;
  Vec3 origin{0};
  bool snapping = false;
  void Apply(float k) {
    if (SceneObject* o = object.get())
      o->transform().SetLocalPosition(Snapped(origin + path.At(k), snapping));
  }
};

struct ValueMotion {
  float from = 0, to = 0;
  std::function<void(float)> set;
  void Apply(float k) { set(from + (to - from) * k); }
};

Quat LookTurn(const Transform& transform, const Vec3& point, const Vec3& up) {
  Vec3 direction = point - transform.position();
  // Closer than this the direction is meaningless; the tween then turns nowhere but still takes
  // its time and calls back.
  return glm::length(direction) < 1e-6f ? transform.rotation() : LookRotation(direction, up);
}

Tween TurnTo(Transform& transform, const Quat& to, float duration, TweenOptions options) {
  return StartOnTransform<TurnMotion>(transform, duration, std::move(options), [&](TurnMotion& m) {
    m.from = transform.rotation();
    m.to = to;
  });
}

}  // namespace

Tween MoveLocal(Transform& transform, const Vec3& to, float duration, TweenOptions options,
                bool snapping) {
  return StartOnTransform<MoveMotion>(transform, duration, std::move(options), [&](MoveMotion& m) {
    m.from = transform.localPosition();
    m.to = to;
    m.snapping = snapping;
  });
}

Tween ScaleLocal(Transform& transform, const Vec3& to, float duration, TweenOptions options) {
  return StartOnTransform<ScaleMotion>(transform, duration, std::move(options),
                                       [&](ScaleMotion& m) {
                                         m.from = transform.localScale();
                                         m.to = to;
                                       });
}

Tween RotateTo(Transform& transform, const Vec3& eulerDegrees, float duration,
               TweenOptions options) {
  return TurnTo(transform, QuatFromEuler(eulerDegrees), duration, std::move(options));
}

Tween LookAt(Transform& transform, const Vec3& point, float duration, const Vec3& up,
             TweenOptions options) {
  return TurnTo(transform, LookTurn(transform, point, up), duration, std::move(options));
}

Tween Fade(AlphaGroup& group, float to, float duration, TweenOptions options) {
  TweenSystem& system = TweenSystem::Of(group.world());
  auto state = Take<FadeMotion>(system);
  state->motion.group.Reset(&group);
  state->motion.from = group.alpha;
  state->motion.to = to;
  return Launch(system, std::move(state), group, duration, std::move(options));
}

Tween Shake(Transform& transform, const ShakeSettings& shake, TweenOptions options) {
  // Overwrites any easing given, so progress follows time and the jumps are evenly spaced.
  options.ease = Ease::Linear;
  return StartOnTransform<ShakeMotion>(transform, shake.duration, std::move(options),
                                       [&](ShakeMotion& m) {
                                         // Redraw asks for 3 random numbers for the first
                                         // direction and 4 for each further turn, 19 for 5 jumps;
                                         // ReusableShake::Start draws through it too, which keeps
                                         // the two in step.
                                         m.path.Redraw(shake, transform.object().world().random());
                                         m.origin = transform.localPosition();
                                         m.snapping = shake.snapping;
                                       });
}

// The setter receives the blended value each frame: from 2 to 6, an eased progress of 0.75 gives
// 5. It is called without a test, so it must not be empty; the owner lends only its life token.
Tween Animate(World& world, const Tracked& owner, float from, float to, float duration,
              std::function<void(float)> set, TweenOptions options) {
  TweenSystem& system = TweenSystem::Of(world);
  auto state = Take<ValueMotion>(system);
  state->motion.from = from;
  state->motion.to = to;
  state->motion.set = std::move(set);
  return Launch(system, std::move(state), owner, duration, std::move(options));
}

namespace {

template <typename... Motions>
void MakeSparesOf(TweenSystem& system, size_t count) {
  (
      [&] {
        for (size_t i = 0; i < count; ++i) system.AddSpare(std::make_shared<KeptTween<Motions>>());
      }(),
      ...);
}

}  // namespace

void MakeSpares(World& world, size_t count) {
  TweenSystem& system = TweenSystem::Of(world);
  // Has to match the number of motions listed below. RotateTo and LookAt draw on the same
  // TurnMotion spares.
  constexpr size_t kKinds = 6;
  // With a count of 4 this makes room for 24 more running and 48 more resting, of which the spares
  // fill 24 at once.
  system.Reserve(kKinds * count, 2 * kKinds * count);
  MakeSparesOf<MoveMotion, ScaleMotion, TurnMotion, FadeMotion, ShakeMotion, ValueMotion>(system,
                                                                                          count);
}

}  // namespace engine::tween

namespace engine {

// The state is made on the first call and rewritten on later ones. It carries no kind, so the
// system never takes it back for other builders, and earlier handles name the same state: they
// report running again after a restart.
Tween ReusableTurn::LookAt(Transform& transform, const Vec3& point, float duration,
                           const Vec3& up) {
  if (!state_) {
    // The apply function shares this run, so a turn in flight can finish even if the ReusableTurn
    // is gone; the run does not refer back to the state, so no cycle forms.
    run_ = std::make_shared<Run>();
    state_ = std::make_shared<TweenState>();
    // As tween::TurnTo: slerp takes the shorter arc between the two orientations.
    state_->apply = [run = run_](float k) {
      if (SceneObject* o = run->object.get())
        o->transform().SetRotation(glm::slerp(run->from, run->to, k));
    };
  }
  SceneObject& object = transform.object();
  run_->from = transform.rotation();
  run_->to = tween::LookTurn(transform, point, up);
  run_->object = Ref<SceneObject>(&object);
  state_->target = object.lifeToken();
  state_->duration = duration;
  state_->elapsed = 0;
  state_->ended = false;
  return TweenSystem::Of(object.world()).Add(state_);
}

void ReusableShake::Create() {
  run_ = std::make_shared<Run>();
  state_ = std::make_shared<TweenState>();
  // Options are copied here and not in Start, so a restart from onDone does not replace the
  // function that is just running.
  state_->options = options_;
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
  run_->path.Redraw(shake, world.random());
  // The resting place moves with it: restarted while off by (0.1, 0, 0), the shake comes to rest
  // at that spot.
  run_->origin = transform.localPosition();
  run_->snapping = shake.snapping;
  run_->object = Ref<SceneObject>(&object);
  state_->target = object.lifeToken();
  state_->duration = shake.duration;
  state_->elapsed = 0;
  state_->ended = false;
  return TweenSystem::Of(world).Add(state_);
}

}  // namespace engine
