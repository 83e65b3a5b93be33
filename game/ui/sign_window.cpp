/*
 * Runs the sign-in calendar, with cells filled from SignMgr's signInfoList. InitCtrl finds the
 * controls, OnPreOpen fills the list, and InitMsg subscribes to the close button and to
 * SignDayChange, whose handler rebuilds the list. ClearMsg undoes both subscriptions.
 */
#include "game/ui/sign_window.h"

#include "engine/ui/listener.h"
#include "game/framework/send.h"
#include "game/framework/util.h"
#include "game/logic/sign_mgr.h"
#include "game/ui/cell_list.h"
#include "game/ui/window_mgr.h"

namespace game {

void SignWindow::InitCtrl() {
  btnClose = Util::GetChildControl<engine::Button>(&object(), "btnClose");
  dayTemplate = Util::GetChildControl<engine::SceneObject>(&object(), "panelDay/dayPrefab");
  transListParent = Util::GetChildControl<engine::SceneObject>(&object(), "panelDay");
  // The template sits inside the list it serves, so left active it would show as an extra day.
  if (dayTemplate) dayTemplate->SetActive(false);
}

void SignWindow::OnPreOpen() { RefreshList(); }

void SignWindow::InitMsg() {
  if (btnClose) btnClose->AddClickListener(engine::Listener<>::Of<&SignWindow::OnCloseClick>(this));
  Send::RegisterMsg(SendType::SignDayChange,
                    BroadcastCallBack::Of<&SignWindow::OnSignDayChange>(this));
}

void SignWindow::ClearMsg() {
  if (btnClose)
    btnClose->RemoveClickListener(engine::Listener<>::Of<&SignWindow::OnCloseClick>(this));
  Send::UnregisterMsg(SendType::SignDayChange,
                      BroadcastCallBack::Of<&SignWindow::OnSignDayChange>(this));
}

void SignWindow::OnSignDayChange(Args&) { RefreshList(); }

void SignWindow::OnCloseClick() { WindowMgr::Instance().CloseWindow<SignWindow>(); }

void SignWindow::RefreshList() {
  if (!dayTemplate) return;  // a template without its day cell: nothing to show
  // Existing cells in signProxyList are passed back in for reuse; signGo tells CellList which
  // member holds a cell's scene object.
  CellList::Refresh<SignItemView>(signProxyList, SignMgr::Instance().signInfoList, *dayTemplate,
                                  transListParent.get(), &SignItemView::signGo);
}

}  // namespace game
