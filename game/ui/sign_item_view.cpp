/*
 * Shows one calendar day in a cell and passes a tap on its sign button to the sign-in manager.
 * SetData keeps the day and paints it, while ClearData drops it and hides the cell. Refresh only
 * displays the state stored in the day and never works it out.
 */
#include "game/ui/sign_item_view.h"

#include <string>

#include "engine/ui/listener.h"
#include "game/framework/util.h"
#include "game/logic/sign_mgr.h"

namespace game {
namespace {

void Show(engine::Component* control, bool shown) {
  if (control) control->object().SetActive(shown);
}

}  // namespace

SignItemView::SignItemView(engine::SceneObject& go)
    : signGo(&go),
      btnCanGet(Util::GetChildControl<engine::Button>(&go, "btnCanGet")),
      btnLock(Util::GetChildControl<engine::Button>(&go, "btnLock")),
      imgGet(Util::GetChildControl<engine::Image>(&go, "imgGet")),
      txtDay(Util::GetChildControl<engine::Text>(&go, "txtDay")),
      txtReward(Util::GetChildControl<engine::Text>(&go, "txtReward")) {
  if (btnCanGet)
    btnCanGet->AddClickListener(engine::Listener<>::Of<&SignItemView::OnGetClick>(this));
  if (btnLock) btnLock->AddClickListener(engine::Listener<>::Of<&SignItemView::OnLockClick>(this));
}

void SignItemView::SetData(SignInfo* day) {
  signInfo = day;
  if (signGo) signGo->SetActive(true);
  Refresh();
}

void SignItemView::ClearData() {
  signInfo = nullptr;
  if (signGo) signGo->SetActive(false);
}

void SignItemView::Refresh() {
  if (!signInfo) return;
  SignState state = signInfo->signState;
  // All three controls are set on each pass, so a reused cell loses what its previous state
  // showed.
  Show(btnCanGet.get(), state == SignState::CanSign);
  Show(btnLock.get(), state == SignState::SignLock);
  Show(imgGet.get(), state == SignState::Signed);
  if (txtReward) txtReward->text = std::to_string(signInfo->refSign->RewardNum);
  if (txtDay) txtDay->text = "Day " + std::to_string(signInfo->refSign->Day);
}

void SignItemView::OnGetClick() {
  if (!signInfo) return;
  // Refresh checks signInfo afresh, so it copes if signing led SignWindow to rebind or clear this
  // cell.
  SignMgr::Instance().TrySign(signInfo->refSign->Day);
  Refresh();
}

}  // namespace game
