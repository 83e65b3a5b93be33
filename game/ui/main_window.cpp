#include "game/ui/main_window.h"

#include "game/battle/camera_follow_proxy.h"
#include "game/framework/send.h"
#include "game/framework/util.h"
#include "game/framework/util_ui.h"

namespace game {

using engine::PointerEventType;

void MainWindow::InitCtrl() {
  imgCtrl = Util::GetChildControl<engine::EventTrigger>(&object(), "imgCtrl");
  btnRestart = Util::GetChildControl<engine::Button>(&object(), "btnRestart");
  btnEnd = Util::GetChildControl<engine::Button>(&object(), "btnEnd");
  ShowPlayButtons(true);
}

void MainWindow::InitMsg() {
  if (imgCtrl) {
    Util::AddListener(*imgCtrl, PointerEventType::Down,
                        PointerListener::Of<&MainWindow::OnPointDown>(this));
    Util::AddListener(*imgCtrl, PointerEventType::Up,
                        PointerListener::Of<&MainWindow::OnPointUp>(this));
    Util::AddListener(*imgCtrl, PointerEventType::Drag,
                        PointerListener::Of<&MainWindow::OnDrag>(this));
  }
  if (btnRestart) btnRestart->AddClickListener(engine::Listener<>::Of<&MainWindow::Restart>(this));
  if (btnEnd) btnEnd->AddClickListener(engine::Listener<>::Of<&MainWindow::Restart>(this));
  Send::RegisterMsg(SendType::LevelComplete,
                    BroadcastCallBack::Of<&MainWindow::OnLevelComplete>(this));
}

void MainWindow::ClearMsg() {
  if (imgCtrl) {
    Util::RemoveListener(*imgCtrl, PointerEventType::Down,
                           PointerListener::Of<&MainWindow::OnPointDown>(this));
    Util::RemoveListener(*imgCtrl, PointerEventType::Up,
                           PointerListener::Of<&MainWindow::OnPointUp>(this));
    Util::RemoveListener(*imgCtrl, PointerEventType::Drag,
                           PointerListener::Of<&MainWindow::OnDrag>(this));
  }
  if (btnRestart)
    btnRestart->RemoveClickListener(engine::Listener<>::Of<&MainWindow::Restart>(this));
  if (btnEnd) btnEnd->RemoveClickListener(engine::Listener<>::Of<&MainWindow::Restart>(this));
  Send::UnregisterMsg(SendType::LevelComplete,
                      BroadcastCallBack::Of<&MainWindow::OnLevelComplete>(this));
}

void MainWindow::OnPointDown(engine::PointerEvent& data) {
  Send::SendMsg(SendType::CtrlDown, Args{data});
}

void MainWindow::OnPointUp(engine::PointerEvent& data) {
  Send::SendMsg(SendType::CtrlUp, Args{data});
}

void MainWindow::OnDrag(engine::PointerEvent& data) {
  Send::SendMsg(SendType::CtrlDrag, Args{data});
}

void MainWindow::Restart() {
  Send::SendMsg(SendType::Restart, Args{});
  ShowPlayButtons(true);
  // The level's rig may narrow its view again; a scene without a rig gets none.
  if (CameraFollowProxy* rig = CameraFollowProxy::Existing()) rig->isChangeView = true;
}

void MainWindow::OnLevelComplete(Args&) { ShowPlayButtons(false); }

void MainWindow::ShowPlayButtons(bool playing) {
  if (btnRestart) btnRestart->object().SetActive(playing);
  if (btnEnd) btnEnd->object().SetActive(!playing);
}

}  // namespace game
