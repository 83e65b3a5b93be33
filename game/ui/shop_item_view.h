#pragma once
// ShopItemView: one cell of the shop list. A tap on the cell (the button on its own object)
// makes its item the item in use when the item is usable; a locked item or the one already in
// use ignores the tap. The cell's look comes from its template.

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "game/logic/shop_item_info.h"

namespace game {

class ShopItemView {
 public:
  explicit ShopItemView(engine::SceneObject& go);
  // The button's listener points at this view.
  ShopItemView(const ShopItemView&) = delete;
  ShopItemView& operator=(const ShopItemView&) = delete;

  engine::Ref<engine::SceneObject> itemGo;
  ShopItemInfo* shopItemInfo = nullptr;  // owned by ShopMgr; none while the cell is unused
  engine::Ref<engine::Button> btnClick;

  void SetData(ShopItemInfo* item);
  void ClearData();
  void Refresh() {}
  void OnClick();
};

}  // namespace game
