#pragma once
// RayProxy: an aim line drawn from its origin transform forward to the first thing the ray meets,
// recomputed every frame while the line's object is active and aiming is on. Owners show and hide
// the line by activating its object.

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/render/line_renderer.h"

namespace game {

class RayProxy : public engine::Component {
 public:
  // Origin and direction of the line; the object's own transform unless set otherwise.
  engine::Ref<engine::SceneObject> rayPos;
  engine::Ref<engine::LineRenderer> rayLine;
  bool isAim = true;

  static void Describe(engine::Fields<RayProxy>& f);

  void OnCreate() override;
  // A line shown again is computed at once: drawn before this frame's update, it would show
  // its last points (or none yet) for a frame.
  void OnEnable() override;
  void OnUpdate() override;

  void SetRay(bool isActive) { isAim = isActive; }
  // Both ends of the line take the same width, a fifth of the given one.
  void ChangeWidth(float _width);

  // One recomputation of the line's two points.
  void UpdateLine();
};

}  // namespace game
