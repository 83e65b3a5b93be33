#pragma once
// SettingWindow: the settings screen, opened from the in-game screen's settings button. Two
// switches, each stored at once: "btnMusic" (music and sounds) and "btnVibration"; their labels
// "btnMusic/Text" and "btnVibration/Text" say ON or OFF. "btnClose" closes the screen.

#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/ui/base_window_wrapper.h"

namespace game {

class SettingWindow : public BaseWindowWrapper<SettingWindow> {
 public:
  engine::Ref<engine::Button> btnMusic;
  engine::Ref<engine::Button> btnVibration;
  engine::Ref<engine::Button> btnClose;
  engine::Ref<engine::Text> txtMusic;
  engine::Ref<engine::Text> txtVibration;

  // The stored switches, applied to what the game plays and vibrates.
  static void ApplyStoredSwitches();

  void InitCtrl() override;
  void OnPreOpen() override;
  void InitMsg() override;
  void ClearMsg() override;

  void OnMusicClick();
  void OnVibrationClick();
  void OnCloseClick();

 private:
  void ShowSwitches();
};

}  // namespace game
