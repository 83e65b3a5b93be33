#pragma once
// CameraFollowProxy: on the camera rig. Keeps the rig over the hero at the offset it had at
// creation, closing a tenth of the gap each frame and never changing its height. ChangeView is
// one step of widening the main camera's view while an engaged enemy is off screen and narrowing
// it back toward 60 degrees once all are visible; it is meant to run once per frame.

#include "engine/assets/fields.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "game/framework/singleton_component.h"

namespace game {

class CameraFollowProxy : public SingletonComponent<CameraFollowProxy> {
 public:
  static constexpr float kNarrowView = 60;
  // The widening stops short of a half turn, where the perspective would turn inside out.
  static constexpr float kWidestView = 179;
  static constexpr float kFollowFactor = 0.1f;

  engine::Ref<engine::SceneObject> player;  // the followed hero
  engine::Vec3 offset{0};
  float speed = 10;
  bool isCanMove = false;
  bool isCenter = false;
  bool isChangeView = false;

  static void Describe(engine::Fields<CameraFollowProxy>& f);

  // Replaces the singleton base's creation: no duplicate check for the rig.
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;

  void ChangeView();
  // The step of ChangeView for a given answer of the enemies' view test.
  void ChangeView(bool allInView);

 private:
  // The offset from the hero, based on the rig's position or, with isCenter, on the ground point
  // under the screen centre.
  void CaptureOffset();

  bool centrePending_ = false;
};

}  // namespace game
