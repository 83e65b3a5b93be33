/*
 * Keeps one UI root alive and sorts windows onto its canvases. The canvases are filled in from the
 * template through Describe; WindowMgr then reaches the root through Instance and calls SortWindow
 * once for each window it makes.
 */
#include "game/ui/ui_root_two_d.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace game {

void UIRootTwoD::Describe(engine::Fields<UIRootTwoD>& f) {
  f.Add("normalCanvas", &UIRootTwoD::normalCanvas)
      .Add("modalCanvas", &UIRootTwoD::modalCanvas)
      .Add("tipCanvas", &UIRootTwoD::tipCanvas)
      .Add("systemCanvas", &UIRootTwoD::systemCanvas);
}

void UIRootTwoD::OnCreate() {
  // The root that came first wins, and the later one leaves the shared instance untouched.
  if (instance_ && instance_.get() != this) {
    world().Destroy(&object());
    engine::Log::Info(" UIRoot2D Already Awaked !!! ");
    return;
  }
  instance_ = this;
  world().KeepAcrossLoads(object());
}

void UIRootTwoD::SortWindow(engine::Transform& winTransform, WindowType winType) {
  engine::Canvas* canvas = nullptr;
  switch (winType) {
    case WindowType::Normal:
      canvas = normalCanvas.get();
      break;
    case WindowType::Modal:
      canvas = modalCanvas.get();
      break;
    case WindowType::Tips:
      canvas = tipCanvas.get();
      break;
    case WindowType::System:
      canvas = systemCanvas.get();
      break;
    default:
      return;
  }
  // A canvas slot left empty in the template leaves the window's parent unchanged.
  if (!canvas) return;
  winTransform.object().SetParent(&canvas->object(), false);
}

}  // namespace game
