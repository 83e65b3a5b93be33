/*
 * Fills a shop item's detail panel from the item passed to OpenInfo and keeps that item, so that a
 * later click on the unlock button acts on the one last shown.
 */
#include "game/ui/item_info_view.h"

#include "engine/ui/listener.h"
#include "game/framework/util.h"

namespace game {

ItemInfoView::ItemInfoView(engine::SceneObject& panel)
    : go(&panel),
      txtDesc(Util::GetChildControl<engine::Text>(&panel, "Message/info")),
      txtProgress(Util::GetChildControl<engine::Text>(&panel, "Message/process")),
      btnClose(Util::GetChildControl<engine::Button>(&panel, "Button/btnOK")),
      btnUnLock(Util::GetChildControl<engine::Button>(&panel, "Button/btnUnlock")) {
  if (btnClose)
    btnClose->AddClickListener(engine::Listener<>::Of<&ItemInfoView::OnCloseClick>(this));
  if (btnUnLock)
    btnUnLock->AddClickListener(engine::Listener<>::Of<&ItemInfoView::OnUnLockClick>(this));
  Show(false);
}

void ItemInfoView::OpenInfo(ShopItemInfo* item) {
  itemInfo = item;
  // A null item has already replaced the stored one here, but the panel stays as it was; an unlock
  // click then does nothing, because OnUnLockClick tests the stored item.
  if (!item) return;
  Show(true);
  if (txtDesc) txtDesc->text = item->GetDesc();
  if (txtProgress) txtProgress->text = item->GetProgress();
  if (btnUnLock) btnUnLock->object().SetActive(item->itemState == ShopItemState::Lock);
}

void ItemInfoView::OnUnLockClick() {
  if (!itemInfo) return;
  if (itemInfo->TryUnLockItem() == UnLockItemResult::Success) Show(false);
}

void ItemInfoView::OnCloseClick() { Show(false); }

void ItemInfoView::Show(bool shown) {
  if (go) go->SetActive(shown);
}

}  // namespace game
