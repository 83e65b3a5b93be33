#pragma once
// MainWindow: the in-game screen. Its full-screen control surface "imgCtrl" turns every press,
// drag and release into CtrlDown, CtrlDrag and CtrlUp on the bus, each with the pointer event
// (engine::PointerEvent, by value) as its one argument; it keeps no touch state and filters
// nothing. "btnRestart" (during play) and "btnEnd" (once the level is complete) both restart
// the level.

#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/pointer_event.h"
#include "game/framework/broadcast_call_back.h"
#include "game/ui/base_window_wrapper.h"

namespace game {

class MainWindow : public BaseWindowWrapper<MainWindow> {
 public:
  engine::Ref<engine::EventTrigger> imgCtrl;
  engine::Ref<engine::Button> btnRestart;
  engine::Ref<engine::Button> btnEnd;

  void InitCtrl() override;
  void InitMsg() override;
  void ClearMsg() override;

  void OnPointDown(engine::PointerEvent& data);
  void OnPointUp(engine::PointerEvent& data);
  void OnDrag(engine::PointerEvent& data);
  void Restart();
  void OnLevelComplete(Args& objs);

 private:
  void ShowPlayButtons(bool playing);
};

}  // namespace game
