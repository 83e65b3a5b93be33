/*
 * Connects the in-game screen's control surface and buttons to the bus. The three touch handlers
 * go through Forward, which keeps one argument array per kind of message; both buttons share
 * Restart, and LevelComplete swaps which of them shows. InitCtrl has to run before InitMsg, which
 * attaches only to controls already found, and ClearMsg takes back what InitMsg registered.
 */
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

// Mirrors InitMsg entry by entry, building each listener from the same method and object so that
// it matches the one registered. A listener added there needs its removal here, or it outlives the
// close.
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
  Forward(SendType::CtrlDown, down_, data);
}

void MainWindow::OnPointUp(engine::PointerEvent& data) { Forward(SendType::CtrlUp, up_, data); }

void MainWindow::OnDrag(engine::PointerEvent& data) { Forward(SendType::CtrlDrag, drag_, data); }

void MainWindow::Forward(SendType type, ControlArgs& control, const engine::PointerEvent& data) {
  // A touch forwarded while the last one of its kind is still being sent (a handler that feeds
  // input) gets an array of its own.
  if (control.sending) {
    Send::SendMsg(type, Args{data});
    return;
  }
  Args& args = control.args;
  // Handlers get this array by reference and may have changed its size or the type in its box. The
  // pointer form of any_cast gives null for another type instead of throwing, and the array is
  // then rebuilt.
  auto* box = args.size() == 1 ? std::any_cast<engine::PointerEvent>(&args[0]) : nullptr;
  if (box) {
    *box = data;
  } else {
    args.clear();
    args.push_back(data);
  }
  // The destructor lowers the flag even when a handler throws. Left raised, it would send every
  // later touch of this kind down the branch above, with a new array each time.
  struct Sending {
    explicit Sending(bool& flag) : flag(flag) { flag = true; }
    ~Sending() { flag = false; }
    bool& flag;
  } sending(control.sending);
  Send::SendMsg(type, args);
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
