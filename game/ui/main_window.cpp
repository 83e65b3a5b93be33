/*
 * Connects the in-game screen to the message bus in both directions. Touches on the control
 * surface go out through Forward, while progress messages come in and end in the Show methods that
 * write the labels. InitCtrl has to find the controls before InitMsg attaches to them, and
 * ClearMsg undoes each registration of InitMsg, so a closed screen neither sends nor hears.
 * Restart and the end of a level also open or close the end-of-level panel.
 */
#include "game/ui/main_window.h"

#include <fmt/format.h>

#include "game/battle/camera_follow_proxy.h"
#include "game/framework/send.h"
#include "game/framework/util.h"
#include "game/framework/util_ui.h"
#include "game/logic/currency_mgr.h"
#include "game/logic/grade_mgr.h"
#include "game/logic/level_reward_mgr.h"
#include "game/logic/score_mgr.h"
#include "game/refdata/task_type.h"
#include "game/ui/game_over_window.h"
#include "game/ui/shop_window.h"
#include "game/ui/sign_window.h"
#include "game/ui/window_mgr.h"

namespace game {

using engine::PointerEventType;

namespace {

// The bus handlers of the progress labels, registered and removed together.
struct ProgressHandler {
  SendType type;
  // A plain function pointer that takes the window later, so the table can be constexpr and hold
  // no window of its own.
  BroadcastCallBack (*make)(MainWindow*);
};

// The method is a template argument, which gives every handler the same signature and lets its
// address stand in the table.
template <void (MainWindow::*Method)(Args&)>
BroadcastCallBack Handler(MainWindow* w) {
  return BroadcastCallBack::Of<Method>(w);
}

// InitMsg and ClearMsg both walk this table, so a new progress message needs one row here and
// cannot be registered without being removed.
constexpr ProgressHandler kProgressHandlers[] = {
    {SendType::ScoreChange, &Handler<&MainWindow::OnScoreChange>},
    {SendType::GoldChange, &Handler<&MainWindow::OnGoldChange>},
    {SendType::GradeChange, &Handler<&MainWindow::OnGradeChange>},
    {SendType::ExpChange, &Handler<&MainWindow::OnExpChange>},
    {SendType::TaskValueChange, &Handler<&MainWindow::OnTaskValueChange>},
};

void SetLabel(const engine::Ref<engine::Text>& label, const char* name, int value) {
  if (label) label->text = std::string(name) + " " + std::to_string(value);
}

}  // namespace

void MainWindow::InitCtrl() {
  imgCtrl = Util::GetChildControl<engine::EventTrigger>(&object(), "imgCtrl");
  btnRestart = Util::GetChildControl<engine::Button>(&object(), "btnRestart");
  btnEnd = Util::GetChildControl<engine::Button>(&object(), "btnEnd");
  btnShop = Util::GetChildControl<engine::Button>(&object(), "btnShop");
  btnSign = Util::GetChildControl<engine::Button>(&object(), "btnSign");
  txtScore = Util::GetChildControl<engine::Text>(&object(), "hudScore/txtScore");
  txtBest = Util::GetChildControl<engine::Text>(&object(), "hudScore/txtBest");
  txtGold = Util::GetChildControl<engine::Text>(&object(), "hudGold/txtGold");
  txtGrade = Util::GetChildControl<engine::Text>(&object(), "hudGold/txtGrade");
  // Sets a definite start, with RESTART shown and END hidden, whatever the screen's layout had
  // active.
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
  // Both buttons run the same Restart; only which of them is visible differs.
  if (btnEnd) btnEnd->AddClickListener(engine::Listener<>::Of<&MainWindow::Restart>(this));
  Send::RegisterMsg(SendType::LevelComplete,
                    BroadcastCallBack::Of<&MainWindow::OnLevelComplete>(this));
  if (btnShop) btnShop->AddClickListener(engine::Listener<>::Of<&MainWindow::OnShopClick>(this));
  if (btnSign) btnSign->AddClickListener(engine::Listener<>::Of<&MainWindow::OnSignClick>(this));
  for (const ProgressHandler& h : kProgressHandlers) Send::RegisterMsg(h.type, h.make(this));
  // A screen without the level's scorer (a test of the screen alone) shows no level's end.
  if (LevelRewardMgr* rewards = LevelRewardMgr::Existing())
    rewards->onLevelEnd.AddUnique(engine::Delegate<>::Of<&MainWindow::OnLevelEnd>(this));
  // Messages sent while the screen was closed were not heard, so the labels are read afresh from
  // the managers on each opening.
  ShowProgress();
}

void MainWindow::ClearMsg() {
  // Each listener is built again from the same method and the same object as in InitMsg; that pair
  // identifies the one to remove. A change to either side must be made in both methods.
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
  if (btnShop) btnShop->RemoveClickListener(engine::Listener<>::Of<&MainWindow::OnShopClick>(this));
  if (btnSign) btnSign->RemoveClickListener(engine::Listener<>::Of<&MainWindow::OnSignClick>(this));
  for (const ProgressHandler& h : kProgressHandlers) Send::UnregisterMsg(h.type, h.make(this));
  // The manager is asked for again, since it may not exist any more when the screen closes.
  if (LevelRewardMgr* rewards = LevelRewardMgr::Existing())
    rewards->onLevelEnd.Remove(engine::Delegate<>::Of<&MainWindow::OnLevelEnd>(this));
}

void MainWindow::OnPointDown(engine::PointerEvent& data) {
  Forward(SendType::CtrlDown, down_, data);
}

void MainWindow::OnPointUp(engine::PointerEvent& data) { Forward(SendType::CtrlUp, up_, data); }

void MainWindow::OnDrag(engine::PointerEvent& data) { Forward(SendType::CtrlDrag, drag_, data); }

// Sends one pointer event on the bus, reusing the argument array kept for its kind. Down, up and
// drag have an array each, so a handler of one kind that triggers another does not disturb it.
void MainWindow::Forward(SendType type, ControlArgs& control, const engine::PointerEvent& data) {
  // A touch forwarded while the last one of its kind is still being sent (a handler that feeds
  // input) gets an array of its own.
  if (control.sending) {
    // The kept array is in the hands of handlers further up the call stack; writing to it would
    // change the event they are still reading.
    Send::SendMsg(type, Args{data});
    return;
  }
  Args& args = control.args;
  // Handlers receive the array by reference and may have changed it. The pointer form of any_cast
  // gives null for another type instead of throwing, and the array is then filled anew, as it is
  // on the first touch.
  auto* box = args.size() == 1 ? std::any_cast<engine::PointerEvent>(&args[0]) : nullptr;
  if (box) {
    *box = data;
  } else {
    args.clear();
    args.push_back(data);
  }
  // The destructor clears the flag even when a handler throws. Otherwise it would stay set, and
  // every later touch of this kind would take the allocating path above.
  struct Sending {
    explicit Sending(bool& flag) : flag(flag) { flag = true; }
    ~Sending() { flag = false; }
    bool& flag;
  } sending(control.sending);
  Send::SendMsg(type, args);
}

// Serves a restart during play as well as one after the level's end. The bus message goes first,
// so its handlers have run before the buttons and the panel are put back.
void MainWindow::Restart() {
  Send::SendMsg(SendType::Restart, Args{});
  ShowPlayButtons(true);
  WindowMgr::Instance().CloseIfOpen<GameOverWindow>();
  // The level's rig may narrow its view again; a scene without a rig gets none.
  if (CameraFollowProxy* rig = CameraFollowProxy::Existing()) rig->isChangeView = true;
}

void MainWindow::OnLevelComplete(Args&) { ShowPlayButtons(false); }

// The two buttons are set as opposites, so one call leaves exactly one of them active when both
// exist.
void MainWindow::ShowPlayButtons(bool playing) {
  if (btnRestart) btnRestart->object().SetActive(playing);
  if (btnEnd) btnEnd->object().SetActive(!playing);
}

void MainWindow::OnShopClick() { WindowMgr::Instance().OpenWindow<ShopWindow>(); }

void MainWindow::OnSignClick() { WindowMgr::Instance().OpenWindow<SignWindow>(); }

// Index 1 is the new value; index 0, the change, is not needed. A missing argument or one that is
// not an int throws.
void MainWindow::OnScoreChange(Args& objs) { ShowScore(std::any_cast<int>(objs.at(1))); }

void MainWindow::OnGoldChange(Args& objs) { ShowGold(std::any_cast<int>(objs.at(1))); }

void MainWindow::OnGradeChange(Args& objs) {
  // The experience that comes with a rise follows in its own message.
  const GradeMgr& grades = GradeMgr::Instance();
  // Only the grade is in this message, so the other two figures of the shared label come from the
  // manager.
  ShowGrade(std::any_cast<int>(objs.at(1)), grades.CurExp(), grades.MaxExp());
}

void MainWindow::OnExpChange(Args& objs) {
  // The reverse of OnGradeChange: the experience comes with the message and the grade from the
  // manager.
  ShowGrade(GradeMgr::Instance().CurGrade(), std::any_cast<int>(objs.at(1)),
            std::any_cast<int>(objs.at(2)));
}

void MainWindow::OnTaskValueChange(Args& objs) {
  // Other task types are ignored. The message only says that the counter changed; the figure is
  // read from ScoreMgr.
  if (std::any_cast<TaskType>(objs.at(0)) == TaskType::BestScore)
    ShowBest(ScoreMgr::Instance().BestScore());
}

void MainWindow::OnLevelEnd() { WindowMgr::Instance().OpenWindow<GameOverWindow>(); }

void MainWindow::ShowProgress() {
  ShowScore(ScoreMgr::Instance().Score());
  ShowBest(ScoreMgr::Instance().BestScore());
  ShowGold(CurrencyMgr::Instance().Gold());
  const GradeMgr& grades = GradeMgr::Instance();
  ShowGrade(grades.CurGrade(), grades.CurExp(), grades.MaxExp());
}

void MainWindow::ShowScore(int score) { SetLabel(txtScore, "SCORE", score); }

void MainWindow::ShowBest(int best) { SetLabel(txtBest, "BEST", best); }

void MainWindow::ShowGold(int gold) { SetLabel(txtGold, "GOLD", gold); }

void MainWindow::ShowGrade(int grade, int exp, int maxExp) {
  // Grade 3 with 40 of 100 experience reads "LV 3  XP 40/100".
  if (txtGrade) txtGrade->text = fmt::format("LV {}  XP {}/{}", grade, exp, maxExp);
}

}  // namespace game
