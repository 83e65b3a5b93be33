#include "game/ui/shop_item_view.h"

#include "engine/ui/listener.h"
#include "game/logic/shop_mgr.h"

namespace game {

ShopItemView::ShopItemView(engine::SceneObject& go)
    : itemGo(&go), btnClick(go.Get<engine::Button>()) {
  if (btnClick) btnClick->AddClickListener(engine::Listener<>::Of<&ShopItemView::OnClick>(this));
}

void ShopItemView::SetData(ShopItemInfo* item) {
  shopItemInfo = item;
  if (itemGo) itemGo->SetActive(true);
}

void ShopItemView::ClearData() {
  shopItemInfo = nullptr;
  if (itemGo) itemGo->SetActive(false);
}

void ShopItemView::OnClick() {
  if (!shopItemInfo || shopItemInfo->itemState != ShopItemState::CanUse) return;
  ShopMgr::Instance().SetUseItemId(shopItemInfo->refShop->ItemId);
}

}  // namespace game
