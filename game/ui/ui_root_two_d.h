#pragma once
// UIRootTwoD: the UI root of the first scene, kept across scene loads. It holds one canvas per
// WindowType and puts each new window on the canvas of its type. A second root destroys itself.

#include "engine/assets/fields.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "game/ui/window_info.h"

namespace game {

class UIRootTwoD : public engine::Component {
 public:
  // The UI root in use, or nullptr.
  static UIRootTwoD* Instance() { return instance_.get(); }

  engine::Ref<engine::Canvas> normalCanvas;
  engine::Ref<engine::Canvas> modalCanvas;
  engine::Ref<engine::Canvas> tipCanvas;
  engine::Ref<engine::Canvas> systemCanvas;

  static void Describe(engine::Fields<UIRootTwoD>& f);

  void OnCreate() override;
  // Makes the window a child of its layer's canvas, keeping its local placement.
  void SortWindow(engine::Transform& winTransform, WindowType winType);

 private:
  static inline engine::Ref<UIRootTwoD> instance_;
};

}  // namespace game
