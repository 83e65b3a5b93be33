#pragma once
// CameraFollowProxy: on the camera rig. Keeps the rig over the hero at the offset it had at
// creation, closing a tenth of the gap each frame and never changing its height. ChangeView is
// one step of widening the main camera's view while an engaged enemy is off screen and narrowing
// it back toward 60 degrees once all are visible; the follow runs it once per frame.
//
// A level whose arena is given (arenaMin, arenaMax: the box of its floor and walls) keeps it
// framed: the rig follows, but never to where part of the arena would leave the screen (the top
// share `frameTop` is left to the screen's buttons); a rig too close for the screen's shape
// stands back until all of it fits. Every enemy of the arena is then on screen wherever the hero
// goes; a shooter the player cannot see cannot kill the hero. The level places its rig so that
// the arena fits a narrow phone: there the rig stands still, on wider screens it follows a little.

#include <optional>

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

  // The arena kept framed; none while the two are equal.
  engine::Vec3 arenaMin{0};
  engine::Vec3 arenaMax{0};
  float frameTop = 0.12f;     // share of the screen's height kept free at the top
  float frameMargin = 0.02f;  // share kept free at the other edges

  static void Describe(engine::Fields<CameraFollowProxy>& f);

  // Replaces the singleton base's creation: no duplicate check for the rig.
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;

  void ChangeView();
  // The step of ChangeView for a given answer of the enemies' view test.
  void ChangeView(bool allInView);
  bool FramesArena() const { return arenaMin != arenaMax; }
  // The rig position nearest `rigGoal` (keeping the camera's direction) from which the whole
  // arena is in view; nullopt without an arena or a camera.
  std::optional<engine::Vec3> FramedPosition(const engine::Vec3& rigGoal) const;

 private:
  // One step of the follow (or of the framing).
  void Follow();
  // The offset from the hero, based on the rig's position or, with isCenter, on the ground point
  // under the screen centre.
  void CaptureOffset();

  bool centrePending_ = false;
};

}  // namespace game
