#pragma once
// BaseWindow: one screen's life, from its creation to its showing and hiding. It opens and
// closes the window with the animation its WindowInfo names (on unscaled time, so a paused game
// still animates its windows), puts an optional dimming mask behind it and an optional
// full-area closer under its content, and calls the hooks that concrete screens fill in.
//
// States: closed (hidden) -> opening (DoOpen: shown, animation running) -> open (OnOpen has
// run) -> closing (DoClose: still shown while the animation runs) -> closed (OnClose hid it).
// A close during the opening stops that animation, so OnOpen does not run for that open; an
// open during the closing stops the closing, so OnClose does not run and the window stays.

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/tween/tween.h"
#include "engine/ui/alpha_group.h"
#include "game/ui/window_info.h"

namespace game {

class BaseWindow : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> emptyClose;  // the full-area closer, once made
  engine::Ref<engine::SceneObject> mask;        // the dimming mask, once made
  bool hasOpen = false;   // from the start of an open to the start of the next close
  engine::Tween tweener;  // the animation that completes the current open or close
  engine::Ref<engine::AlphaGroup> canvasGroup;  // alpha of the window's whole tree

  // The settings on the window's root, looked up on first use. A root without settings gets
  // the default ones.
  WindowInfo* windowInfo();
  // The class name: the window's key with the window manager.
  std::string windowName() const { return TypeName(); }

  // Creation: the closer, the controls, the alpha control.
  void OnCreate() override;
  void DoOpen();
  void DoClose(bool needPlay);
  void ResetWindow();
  void PlayOpenAnim();
  void PlayCloseAnim();
  void AddMask();
  void AddClose();

  // Hooks for the screens, in slot order.
  virtual void InitCtrl() {}
  virtual void DestroyUI() {}
  virtual void OnPreOpen() {}
  virtual void OnOpen() {}
  virtual void OnPreClose() {}
  // Hides the mask, if there is one, and the window.
  virtual void OnClose();
  virtual void InitMsg() {}
  virtual void ClearMsg() {}
  virtual void InitBtn() {}
  // Asks the window manager to close this window.
  virtual void CloseWindow();

 private:
  void StopAnimation();
  engine::TweenOptions Completing(void (BaseWindow::*hook)());
  engine::AlphaGroup& group();

  engine::Ref<WindowInfo> m_windowInfo;
  void (BaseWindow::*completion_)() = nullptr;  // what the running open or close ends with
};

}  // namespace game
