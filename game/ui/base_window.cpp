/*
 * Runs a window's opening and closing on its own scene object. DoOpen resets position, scale and
 * alpha, shows the object and starts the animation; DoClose starts the closing one or hides the
 * window at once. The end of the tween, or the Play method itself where there is no tween, runs
 * OnOpen or OnClose. One tweener and one completion_ serve both directions, so each Play method
 * first stops the running animation.
 */
#include "game/ui/base_window.h"

#include "engine/assets/object_builder.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/listener.h"
#include "game/framework/local_asset_mgr.h"
#include "game/framework/util.h"
#include "game/ui/window_mgr.h"

namespace game {

using engine::Vec3;
namespace tween = engine::tween;

WindowInfo* BaseWindow::windowInfo() {
  if (!m_windowInfo) m_windowInfo = Util::AddMissingComponent<WindowInfo>(&object());
  return m_windowInfo.get();
}

void BaseWindow::OnCreate() {
  AddClose();
  InitCtrl();
  canvasGroup = Util::AddMissingComponent<engine::AlphaGroup>(&object());
}

engine::AlphaGroup& BaseWindow::group() {
  if (!canvasGroup) canvasGroup = Util::AddMissingComponent<engine::AlphaGroup>(&object());
  return *canvasGroup;
}

void BaseWindow::DoOpen() {
  if (hasOpen) return;
  hasOpen = true;
  // A finished close can leave scale or alpha at 0, and the next opening type may not touch them:
  // closed by Alpha and opened by Position, the window would slide in invisible without this
  // reset.
  ResetWindow();
  OnPreOpen();
  InitMsg();
  object().SetActive(true);
  // With type None or Custom, OnOpen runs inside this call, before the mask is placed and the
  // pause is updated.
  PlayOpenAnim();
  AddMask();
  WindowMgr::Instance().UpdatePause();
}

void BaseWindow::DoClose(bool needPlay) {
  if (!hasOpen) return;
  // Cleared before the calls below, so a second DoClose during the closing animation returns at
  // once and OnPreClose runs once per open.
  hasOpen = false;
  WindowMgr::Instance().UpdatePause();
  ClearMsg();
  OnPreClose();
  if (needPlay)
    PlayCloseAnim();
  else
    OnClose();
}

void BaseWindow::ResetWindow() {
  transform().SetLocalPosition(windowInfo()->openPos);
  transform().SetLocalScale(Vec3(1));
  group().alpha = 1;
}

void BaseWindow::StopAnimation() {
  // Stopped where it is: its completion hook must not run.
  tweener.Stop();
  tweener = engine::Tween();
}

engine::TweenOptions BaseWindow::Completing(void (BaseWindow::*hook)()) {
  // The hook waits in the window, so the callback holds one pointer and needs no heap block.
  completion_ = hook;
  // The hook is read when the tween ends, not when it starts, so Completing must not be called
  // again while an earlier tween may still finish.
  return {.clock = engine::TweenClock::Unscaled, .onDone = [this] {
            (this->*completion_)();
            tweener = engine::Tween();
          }};
}

void BaseWindow::PlayOpenAnim() {
  StopAnimation();
  WindowInfo& info = *windowInfo();
  const engine::TweenOptions unscaled{.clock = engine::TweenClock::Unscaled};
  switch (info.animType) {
    case OpenAnimType::Position:
      transform().SetLocalPosition(info.defaultPos);
      tweener = tween::MoveLocal(transform(), info.openPos, info.animTime,
                                 Completing(&BaseWindow::OnOpen));
      break;
    case OpenAnimType::Scale:
      transform().SetLocalScale(Vec3(0));
      tweener =
          tween::ScaleLocal(transform(), Vec3(1), info.animTime, Completing(&BaseWindow::OnOpen));
      break;
    case OpenAnimType::Alpha:
      group().alpha = 0;
      tweener = tween::Fade(group(), 1, info.animTime, Completing(&BaseWindow::OnOpen));
      break;
    case OpenAnimType::ScaleAndAlpha:
      group().alpha = 0;
      transform().SetLocalScale(Vec3(0));
      tweener =
          tween::ScaleLocal(transform(), Vec3(1), info.animTime, Completing(&BaseWindow::OnOpen));
      // The fade runs on its own: a later animation of the window does not stop it.
      tween::Fade(group(), 1, info.animTime, unscaled);
      break;
    // Custom has no tween here: the hook runs at once, so the open still completes, and the logged
    // text says "not implemented".
    case OpenAnimType::Custom:
      OnOpen();
      engine::Log::Error("未实现");
      break;
    case OpenAnimType::None:
    default:
      OnOpen();
      break;
  }
}

void BaseWindow::PlayCloseAnim() {
  StopAnimation();
  WindowInfo& info = *windowInfo();
  const engine::TweenOptions unscaled{.clock = engine::TweenClock::Unscaled};
  switch (info.closeAnimType) {
    case OpenAnimType::Position:
      // The slide out starts from openPos even when the slide in was cut short; the scale and
      // alpha closings set no start value and go on from where the window is, for example from
      // scale 0.4.
      transform().SetLocalPosition(info.openPos);
      tweener = tween::MoveLocal(transform(), info.defaultPos, info.animTime,
                                 Completing(&BaseWindow::OnClose));
      break;
    case OpenAnimType::Scale:
      tweener =
          tween::ScaleLocal(transform(), Vec3(0), info.animTime, Completing(&BaseWindow::OnClose));
      break;
    case OpenAnimType::Alpha:
      tweener = tween::Fade(group(), 0, info.animTime, Completing(&BaseWindow::OnClose));
      break;
    case OpenAnimType::ScaleAndAlpha:
      tweener =
          tween::ScaleLocal(transform(), Vec3(0), info.animTime, Completing(&BaseWindow::OnClose));
      tween::Fade(group(), 0, info.animTime, unscaled);
      break;
    case OpenAnimType::Custom:
      OnClose();
      engine::Log::Error("未实现");
      break;
    case OpenAnimType::None:
    default:
      OnClose();
      break;
  }
}

void BaseWindow::OnClose() {
  if (mask) mask->SetActive(false);
  object().SetActive(false);
}

void BaseWindow::CloseWindow() { WindowMgr::Instance().CloseWindow(windowName()); }

void BaseWindow::AddClose() {
  if (!windowInfo()->closeOnEmpty || emptyClose) return;
  const engine::Asset* templ = LocalAssetMgr::Instance().Load_UITemplate("WindowClose");
  if (!templ) return;
  engine::SceneObject* closer = engine::Instantiate(world(), *templ);
  closer->SetLayer(object().layer());
  closer->SetName("EmptyClose");
  closer->SetParent(&object(), false);
  closer->SetSiblingIndex(0);  // behind the window's content
  emptyClose = closer;
  auto buttons = closer->GetInChildren<engine::Button>(true);
  if (buttons.empty()) return;
  // The template's own listeners go, so that a click here only calls CloseWindow.
  buttons.front()->RemoveAllClickListeners();
  buttons.front()->AddClickListener(engine::Listener<>::Of<&BaseWindow::CloseWindow>(this));
}

void BaseWindow::AddMask() {
  if (!windowInfo()->mask) return;
  if (!mask) {
    const engine::Asset* templ = LocalAssetMgr::Instance().Load_UITemplate("WindowMask");
    if (!templ) return;
    engine::SceneObject* made = engine::Instantiate(world(), *templ);
    made->SetLayer(object().layer());
    made->SetName("Mask");
    // A sibling of the window, not a child: the window's scale and alpha do not reach the mask,
    // and OnClose has to hide it separately.
    made->SetParent(object().parent(), false);
    mask = made;
  }
  // Directly behind the window.
  int i = object().siblingIndex();
  // For a new mask just after the window, in the order A, window, Mask, i is 1: the mask moves to
  // 1 and the window to 2, giving A, Mask, window.
  mask->SetSiblingIndex(i);
  object().SetSiblingIndex(i + 1);
  mask->SetActive(true);
}

}  // namespace game
