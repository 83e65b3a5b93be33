#pragma once
// Tweens: animations of a value over a duration, advanced by the TweenSystem once per frame.
//
//   MoveLocal      local position to a point (optionally snapped to whole units)
//   ScaleLocal     local scale to a value
//   RotateTo       world rotation to Euler angles, turning the shortest way
//   LookAt         world rotation to face a point, with an up direction
//   Fade           alpha of an AlphaGroup to a value
//   Shake  local position shaken about where it stands, back there at the end
//   Animate        any float, through a setter, for a given owner
//
// Each starts from the value at the call, returns a Tween handle and runs on the options' clock
// (scaled game time by default) with the options' easing (out-quad by default). A tween ends
// silently when what it moves is destroyed.

#include <functional>
#include <memory>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/tween/shake_path.h"
#include "engine/tween/tween.h"

namespace engine {

class AlphaGroup;
class SceneObject;
class World;

namespace tween {

Tween MoveLocal(Transform& transform, const Vec3& to, float duration, TweenOptions options = {},
                bool snapping = false);
Tween ScaleLocal(Transform& transform, const Vec3& to, float duration, TweenOptions options = {});
Tween RotateTo(Transform& transform, const Vec3& eulerDegrees, float duration,
               TweenOptions options = {});
Tween LookAt(Transform& transform, const Vec3& point, float duration, const Vec3& up = kUp,
             TweenOptions options = {});
Tween Fade(AlphaGroup& group, float to, float duration, TweenOptions options = {});
// The shake's own path sets the pace; the options' easing is not used.
Tween Shake(Transform& transform, const ShakeSettings& shake, TweenOptions options = {});
Tween Animate(World& world, const Tracked& owner, float from, float to, float duration,
              std::function<void(float)> set, TweenOptions options = {});

// Makes `count` spare states for each of the builders above and room for as many tweens of each
// at once: a level that calls it as it loads starts its first tweens without allocating.
void MakeSpares(World& world, size_t count);

}  // namespace tween

// A turn its owner keeps and starts again on every use: tween::LookAt's turn, which allocates
// nothing once it has run. Starting it while it runs starts it over from where the transform
// is turned at the call.
class ReusableTurn {
 public:
  Tween LookAt(Transform& transform, const Vec3& point, float duration, const Vec3& up);

 private:
  struct Run {
    Quat from{1, 0, 0, 0}, to{1, 0, 0, 0};
    Ref<SceneObject> object;
  };

  std::shared_ptr<TweenState> state_;
  std::shared_ptr<Run> run_;
};

// A position shake its owner keeps and starts again on every use. Each start draws its path with
// the same random draws as tween::Shake and shakes about where the transform stands at the call;
// once it has run, a start allocates nothing. Starting it while it runs starts it over.
class ReusableShake {
 public:
  ReusableShake() = default;
  // Every start runs on the options' clock and ends with their completion callback.
  // Its state is made here, so that even the first start allocates nothing.
  explicit ReusableShake(TweenOptions options) : options_(std::move(options)) { Create(); }

  Tween Start(Transform& transform, const ShakeSettings& shake);

 private:
  struct Run {
    ShakePath path;
    Vec3 origin{0};
    bool snapping = false;
    Ref<SceneObject> object;
  };

  void Create();

  TweenOptions options_;
  std::shared_ptr<TweenState> state_;
  std::shared_ptr<Run> run_;
};

}  // namespace engine
