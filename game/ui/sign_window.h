#pragma once
// SignWindow: the daily sign-in screen, one cell per calendar day in table order. The list is
// rebuilt at every opening and, while the screen is open, whenever a day is signed. Cells are
// made from the hidden template "panelDay/dayPrefab" as the list first needs them and are kept,
// hidden when unused, for the life of the screen. The screen does not recompute the days'
// states: that is the sign-in manager's business.

#include <memory>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "game/framework/broadcast_call_back.h"
#include "game/ui/base_window_wrapper.h"
#include "game/ui/sign_item_view.h"

namespace game {

class SignWindow : public BaseWindowWrapper<SignWindow> {
 public:
  std::vector<std::unique_ptr<SignItemView>> signProxyList;  // grows only
  engine::Ref<engine::SceneObject> dayTemplate;
  engine::Ref<engine::SceneObject> transListParent;
  engine::Ref<engine::Button> btnClose;

  void InitCtrl() override;
  void OnPreOpen() override;
  void OnOpen() override {}
  void InitMsg() override;
  void ClearMsg() override;

  // Argument 0 (the new sign day) is not read.
  void OnSignDayChange(Args& objs);
  void OnCloseClick();
  void RefreshList();
};

}  // namespace game
