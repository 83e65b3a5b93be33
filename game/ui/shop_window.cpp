#include "game/ui/shop_window.h"

#include "engine/ui/listener.h"
#include "game/framework/send.h"
#include "game/framework/util.h"
#include "game/logic/shop_mgr.h"
#include "game/ui/cell_list.h"
#include "game/ui/window_mgr.h"

namespace game {

void ShopWindow::InitCtrl() {
  itemTemplate = Util::GetChildControl<engine::SceneObject>(&object(), "Panel/items/item");
  transListParent = Util::GetChildControl<engine::SceneObject>(&object(), "Panel/items");
  btnClose = Util::GetChildControl<engine::Button>(&object(), "btnClose");
  if (itemTemplate) itemTemplate->SetActive(false);
  if (auto* panel = Util::GetChildControl<engine::SceneObject>(&object(), "ItemInfo"))
    itemInfoView = std::make_unique<ItemInfoView>(*panel);
}

void ShopWindow::OnPreOpen() { RefreshList(); }

void ShopWindow::InitMsg() {
  Send::RegisterMsg(SendType::UseItemChange,
                    BroadcastCallBack::Of<&ShopWindow::OnUseItemChange>(this));
  Send::RegisterMsg(SendType::UnLockItemSuccess,
                    BroadcastCallBack::Of<&ShopWindow::OnUnLockItem>(this));
  if (btnClose) btnClose->AddClickListener(engine::Listener<>::Of<&ShopWindow::OnCloseClick>(this));
}

void ShopWindow::ClearMsg() {
  Send::UnregisterMsg(SendType::UseItemChange,
                      BroadcastCallBack::Of<&ShopWindow::OnUseItemChange>(this));
  Send::UnregisterMsg(SendType::UnLockItemSuccess,
                      BroadcastCallBack::Of<&ShopWindow::OnUnLockItem>(this));
  if (btnClose)
    btnClose->RemoveClickListener(engine::Listener<>::Of<&ShopWindow::OnCloseClick>(this));
}

void ShopWindow::OnUseItemChange(Args&) {
  // The shop stores the new choice but leaves the item states as they were, which would keep
  // the old item marked in use and so make it impossible to choose again. Every item reads its
  // state afresh from the store before the cells are rebuilt.
  for (auto& item : ShopMgr::Instance().itemInfoList) item->Refresh();
  RefreshList();
}

void ShopWindow::OnUnLockItem(Args&) { RefreshList(); }

void ShopWindow::OnCloseClick() { WindowMgr::Instance().CloseWindow<ShopWindow>(); }

void ShopWindow::RefreshList() {
  if (!itemTemplate) return;  // a template without its cell: nothing to show
  CellList::Refresh<ShopItemView>(itemProxyList, ShopMgr::Instance().itemInfoList, *itemTemplate,
                                  transListParent.get(), &ShopItemView::itemGo,
                                  [this](ShopItemView& cell) {
                                    cell.onLockedTap = [this](ShopItemInfo* item) {
                                      if (itemInfoView) itemInfoView->OpenInfo(item);
                                    };
                                  });
}

}  // namespace game
