#pragma once
// MainWindow: the in-game screen. Its full-screen control surface "imgCtrl" turns every press,
// drag and release into CtrlDown, CtrlDrag and CtrlUp on the bus, each with the pointer event
// (engine::PointerEvent, by value) as its one argument; it keeps no touch state and filters
// nothing. "btnRestart" (during play) and "btnEnd" (once the level is complete) both restart
// the level.
//
// It also shows the player's progress, each label following its bus message (no polling): the
// level's score (ScoreChange), the best score (TaskValueChange of BestScore), the gold
// (GoldChange) and the grade with its experience (GradeChange, ExpChange). "btnShop" and "btnSign"
// open the shop and the sign-in screens, which hold the fight until they close. When a level ends
// the end-of-level panel (GameOverWindow) opens; the restart closes it.

#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/text.h"
#include "game/framework/broadcast_call_back.h"
#include "game/framework/send_type.h"
#include "game/ui/base_window_wrapper.h"

namespace game {

class MainWindow : public BaseWindowWrapper<MainWindow> {
 public:
  engine::Ref<engine::EventTrigger> imgCtrl;
  engine::Ref<engine::Button> btnRestart;
  engine::Ref<engine::Button> btnEnd;
  engine::Ref<engine::Button> btnShop;
  engine::Ref<engine::Button> btnSign;
  engine::Ref<engine::Text> txtScore;
  engine::Ref<engine::Text> txtBest;
  engine::Ref<engine::Text> txtGold;
  engine::Ref<engine::Text> txtGrade;

  void InitCtrl() override;
  void InitMsg() override;
  void ClearMsg() override;

  void OnPointDown(engine::PointerEvent& data);
  void OnPointUp(engine::PointerEvent& data);
  void OnDrag(engine::PointerEvent& data);
  void Restart();
  void OnLevelComplete(Args& objs);

  void OnShopClick();
  void OnSignClick();
  // objs: [change, new value].
  void OnScoreChange(Args& objs);
  void OnGoldChange(Args& objs);
  void OnGradeChange(Args& objs);
  // objs: [change, experience, experience needed].
  void OnExpChange(Args& objs);
  // objs[0]: the task type whose counter changed; the best score's is shown.
  void OnTaskValueChange(Args& objs);
  // A level has ended: the panel shows what it earned.
  void OnLevelEnd();

 private:
  // A control message's argument array, kept from one touch to the next: the pointer event is
  // copied into the box the last one was sent in, so forwarding a touch allocates nothing.
  struct ControlArgs {
    Args args;
    bool sending = false;
  };

  void ShowPlayButtons(bool playing);
  // Every label from the managers, when the screen opens.
  void ShowProgress();
  void ShowScore(int score);
  void ShowBest(int best);
  void ShowGold(int gold);
  void ShowGrade(int grade, int exp, int maxExp);
  static void Forward(SendType type, ControlArgs& control, const engine::PointerEvent& data);

  ControlArgs down_, up_, drag_;
};

}  // namespace game
