#pragma once
// SignItemView: one day cell of the sign-in calendar. It reads "Day N" and the day's gold, and
// shows by the day's state either the sign button (the day can be signed now), the signed mark,
// or the locked button, which does nothing.

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/logic/sign_info.h"

namespace game {

class SignItemView {
 public:
  explicit SignItemView(engine::SceneObject& go);
  // The buttons' listeners point at this view.
  SignItemView(const SignItemView&) = delete;
  SignItemView& operator=(const SignItemView&) = delete;

  engine::Ref<engine::SceneObject> signGo;
  SignInfo* signInfo = nullptr;  // owned by SignMgr; none while the cell is unused
  engine::Ref<engine::Button> btnCanGet;
  engine::Ref<engine::Button> btnLock;
  engine::Ref<engine::Image> imgGet;
  engine::Ref<engine::Text> txtDay;
  engine::Ref<engine::Text> txtReward;

  void SetData(SignInfo* day);
  void ClearData();
  void Refresh();
  void OnGetClick();
  void OnLockClick() {}
};

}  // namespace game
