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
#include "game/framework/send_type.h"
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
  // A control message's argument array, kept from one touch to the next: the pointer event is
  // copied into the box the last one was sent in, so forwarding a touch allocates nothing.
  struct ControlArgs {
    Args args;
    bool sending = false;
  };

  void ShowPlayButtons(bool playing);
  static void Forward(SendType type, ControlArgs& control, const engine::PointerEvent& data);

  ControlArgs down_, up_, drag_;
};

}  // namespace game
