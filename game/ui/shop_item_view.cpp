/*
 * Draws one shop item in a cell and turns a tap into a choice or a callback. SetData and ClearData
 * attach and detach the item, Refresh redraws from its current state, and OnClick reads that state
 * at the moment of the tap. A tap never redraws the cell directly: the new look appears when
 * Refresh next runs.
 */
#include "game/ui/shop_item_view.h"

#include "engine/ui/listener.h"
#include "game/framework/util.h"
#include "game/logic/shop_mgr.h"
#include "game/ui/shop_item_look.h"

namespace game {
namespace {

constexpr engine::Color kInUseBg{1.0f, 0.93f, 0.62f, 1};
constexpr engine::Color kUsableBg{0.95f, 0.97f, 1.0f, 0.95f};
constexpr engine::Color kLockedBg{0.55f, 0.58f, 0.63f, 0.95f};

}  // namespace

ShopItemView::ShopItemView(engine::SceneObject& go)
    : itemGo(&go),
      btnClick(go.Get<engine::Button>()),
      imgBg(go.Get<engine::Image>()),
      imgIcon(Util::GetChildControl<engine::Image>(&go, "imgIcon")),
      txtName(Util::GetChildControl<engine::Text>(&go, "txtName")),
      txtState(Util::GetChildControl<engine::Text>(&go, "txtState")) {
  if (btnClick) btnClick->AddClickListener(engine::Listener<>::Of<&ShopItemView::OnClick>(this));
}

void ShopItemView::SetData(ShopItemInfo* item) {
  shopItemInfo = item;
  if (itemGo) {
    // Named after its item, so that an input file can tap a given cell ("click item5").
    if (item) itemGo->SetName("item" + std::to_string(item->refShop->ItemId));
    itemGo->SetActive(true);
  }
  Refresh();
}

void ShopItemView::ClearData() {
  shopItemInfo = nullptr;
  if (itemGo) itemGo->SetActive(false);
}

void ShopItemView::Refresh() {
  // A cleared cell has no item to read and keeps its last look while hidden.
  if (!shopItemInfo) return;
  ShopItemLook look = ShopItemLook::Of(shopItemInfo->refShop->ItemId);
  ShopItemState state = shopItemInfo->itemState;
  bool locked = state == ShopItemState::Lock;
  if (imgIcon) {
    imgIcon->color = look.color;
    // Only alpha is overridden, after the whole colour was assigned, so an item that is later
    // unlocked gets its own alpha back at the next refresh.
    if (locked) imgIcon->color.a = 0.35f;
  }
  if (txtName) txtName->text = look.name;
  // In use is tested first, then locked; whatever remains counts as usable.
  if (imgBg)
    imgBg->color = state == ShopItemState::InUse ? kInUseBg : locked ? kLockedBg : kUsableBg;
  if (txtState) {
    txtState->text = state == ShopItemState::InUse ? "IN USE" : locked ? "LOCKED" : "TAP TO USE";
  }
}

void ShopItemView::OnClick() {
  if (!shopItemInfo) return;
  if (shopItemInfo->itemState == ShopItemState::CanUse)
    ShopMgr::Instance().SetUseItemId(shopItemInfo->refShop->ItemId);
  else if (shopItemInfo->itemState == ShopItemState::Lock && onLockedTap)
    onLockedTap(shopItemInfo);
}

}  // namespace game
