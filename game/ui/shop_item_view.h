#pragma once
// ShopItemView: one cell of the shop list. The cell shows its item's shield colour and name
// (ShopItemLook) and its state: "IN USE", "TAP TO USE" or, dimmed, "LOCKED". A tap on the cell
// (the button on its own object) makes a usable item the item in use; a tap on a locked item
// opens the item detail panel (`onLockedTap`); the item in use ignores the tap.

#include <functional>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/logic/shop_item_info.h"

namespace game {

class ShopItemView {
 public:
  // Finds "imgIcon", "txtName" and "txtState" below the cell when the template has them.
  explicit ShopItemView(engine::SceneObject& go);
  // The button's listener points at this view.
  ShopItemView(const ShopItemView&) = delete;
  ShopItemView& operator=(const ShopItemView&) = delete;

  engine::Ref<engine::SceneObject> itemGo;
  ShopItemInfo* shopItemInfo = nullptr;  // owned by ShopMgr; none while the cell is unused
  engine::Ref<engine::Button> btnClick;
  engine::Ref<engine::Image> imgBg;
  engine::Ref<engine::Image> imgIcon;
  engine::Ref<engine::Text> txtName;
  engine::Ref<engine::Text> txtState;
  // Called with the item when a locked cell is tapped; the shop screen opens the detail panel.
  std::function<void(ShopItemInfo*)> onLockedTap;

  // Keeps the item, shows the cell and its look.
  void SetData(ShopItemInfo* item);
  void ClearData();
  // Shows the item's look and state.
  void Refresh();
  void OnClick();
};

}  // namespace game
