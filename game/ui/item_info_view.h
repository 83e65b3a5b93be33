#pragma once
// ItemInfoView: the detail panel of one shop item: its description, its progress towards the
// unlock condition (green once met, red before) and, while the item is locked, the unlock
// button. A successful unlock request hides the panel; a refused one leaves it as it was.

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/logic/shop_item_info.h"

namespace game {

class ItemInfoView {
 public:
  // Expects "Message/info", "Message/process", "Button/btnOK" and "Button/btnUnlock" below the
  // panel; starts hidden.
  explicit ItemInfoView(engine::SceneObject& go);
  // The buttons' listeners point at this view.
  ItemInfoView(const ItemInfoView&) = delete;
  ItemInfoView& operator=(const ItemInfoView&) = delete;

  engine::Ref<engine::SceneObject> go;
  ShopItemInfo* itemInfo = nullptr;  // owned by ShopMgr
  engine::Ref<engine::Text> txtDesc;
  engine::Ref<engine::Text> txtProgress;
  engine::Ref<engine::Button> btnClose;
  engine::Ref<engine::Button> btnUnLock;

  void OpenInfo(ShopItemInfo* item);
  void OnUnLockClick();
  void OnCloseClick();

 private:
  void Show(bool shown);
};

}  // namespace game
