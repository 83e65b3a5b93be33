#pragma once
// ShopWindow: the shop screen, one cell per shop item in table order. The list is rebuilt at
// every opening and, while the screen is open, whenever an item is unlocked or the item in use
// changes. Cells are made from the hidden template "Panel/items/item" as the list first needs
// them and are kept, hidden when unused, for the life of the screen.
//
// The item detail panel ("ItemInfo", an ItemInfoView) lives on this screen, hidden until a
// locked cell is tapped; it shows the item's description and progress and offers the unlock.

#include <memory>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "game/framework/broadcast_call_back.h"
#include "game/ui/base_window_wrapper.h"
#include "game/ui/item_info_view.h"
#include "game/ui/shop_item_view.h"

namespace game {

class ShopWindow : public BaseWindowWrapper<ShopWindow> {
 public:
  std::vector<std::unique_ptr<ShopItemView>> itemProxyList;  // grows only
  engine::Ref<engine::SceneObject> itemTemplate;
  engine::Ref<engine::SceneObject> transListParent;
  engine::Ref<engine::Button> btnClose;
  std::unique_ptr<ItemInfoView> itemInfoView;  // none when the template has no panel

  void InitCtrl() override;
  void OnPreOpen() override;
  void OnOpen() override {}
  void InitMsg() override;
  void ClearMsg() override;

  // Argument 0 (the new item id) is not read.
  void OnUseItemChange(Args& objs);
  // Argument 0 (the item's new state) is not read.
  void OnUnLockItem(Args& objs);
  void OnCloseClick();
  void RefreshList();
};

}  // namespace game
