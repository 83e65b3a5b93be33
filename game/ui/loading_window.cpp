/*
 * Looks up the progress bar in InitCtrl and sets its fill from the LoadingProgress messages heard
 * between InitMsg and ClearMsg.
 */
#include "game/ui/loading_window.h"

#include <any>

#include "game/framework/send.h"
#include "game/framework/util.h"

namespace game {

void LoadingWindow::InitCtrl() {
  progressBar_ = Util::GetChildControl<engine::Image>(&object(), "imgProgressBg/imgProgress");
}

void LoadingWindow::InitMsg() {
  Send::RegisterMsg(SendType::LoadingProgress,
                    BroadcastCallBack::Of<&LoadingWindow::OnLoadingProgress>(this));
}

void LoadingWindow::ClearMsg() {
  Send::UnregisterMsg(SendType::LoadingProgress,
                      BroadcastCallBack::Of<&LoadingWindow::OnLoadingProgress>(this));
}

void LoadingWindow::OnLoadingProgress(Args& objs) {
  // The argument must be exactly a float: any_cast does not convert, so a double or an int would
  // throw.
  float progress = std::any_cast<float>(objs.at(0));
  if (progressBar_) progressBar_->SetFill(progress);
}

}  // namespace game
