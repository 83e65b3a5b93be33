/*
 * Ties two toggle buttons to the settings store and hands the result to the feedback manager. A
 * click flips the stored value, pushes both switches to FeedbackMgr, gives a cue and redraws the
 * labels. The store is the single source of state: no copy of a switch is kept in the window.
 * InitMsg and ClearMsg must stay matched, listener for listener.
 */
#include "game/ui/setting_window.h"

#include "engine/ui/listener.h"
#include "game/framework/feedback_mgr.h"
#include "game/framework/util.h"
#include "game/logic/settings_mgr.h"

namespace game {
namespace {

void Label(engine::Text* text, const char* what, bool on) {
  // A label missing from the template is skipped. With "SOUND" and true the text becomes "SOUND:
  // ON".
  if (text) text->text = std::string(what) + (on ? ": ON" : ": OFF");
}

}  // namespace

// Static because ScreenMusic also calls it when a playing screen is enabled, with no settings
// window at hand.
void SettingWindow::ApplyStoredSwitches() {
  SettingsMgr& settings = SettingsMgr::Instance();
  FeedbackMgr::Instance().SetSwitches(settings.OpenMusic(), settings.OpenVirate());
}

void SettingWindow::InitCtrl() {
  btnMusic = Util::GetChildControl<engine::Button>(&object(), "btnMusic");
  btnVibration = Util::GetChildControl<engine::Button>(&object(), "btnVibration");
  btnClose = Util::GetChildControl<engine::Button>(&object(), "btnClose");
  txtMusic = Util::GetChildControl<engine::Text>(&object(), "btnMusic/Text");
  txtVibration = Util::GetChildControl<engine::Text>(&object(), "btnVibration/Text");
}

void SettingWindow::OnPreOpen() {
  BaseWindowWrapper::OnPreOpen();
  ShowSwitches();
}

void SettingWindow::InitMsg() {
  if (btnMusic)
    btnMusic->AddClickListener(engine::Listener<>::Of<&SettingWindow::OnMusicClick>(this));
  if (btnVibration) {
    btnVibration->AddClickListener(engine::Listener<>::Of<&SettingWindow::OnVibrationClick>(this));
  }
  if (btnClose)
    btnClose->AddClickListener(engine::Listener<>::Of<&SettingWindow::OnCloseClick>(this));
}

void SettingWindow::ClearMsg() {
  if (btnMusic)
    btnMusic->RemoveClickListener(engine::Listener<>::Of<&SettingWindow::OnMusicClick>(this));
  if (btnVibration) {
    // A listener is identified by its method and object, so one built afresh here matches the one
    // added in InitMsg.
    btnVibration->RemoveClickListener(
        engine::Listener<>::Of<&SettingWindow::OnVibrationClick>(this));
  }
  if (btnClose)
    btnClose->RemoveClickListener(engine::Listener<>::Of<&SettingWindow::OnCloseClick>(this));
}

void SettingWindow::OnMusicClick() {
  SettingsMgr& settings = SettingsMgr::Instance();
  settings.SetOpenMusic(!settings.OpenMusic());
  // Must come before the cue, so that the tap already obeys the new setting.
  ApplyStoredSwitches();
  // Heard only when the sound has just been switched on.
  FeedbackMgr::Instance().Cue(FeedbackCue::Tap);
  ShowSwitches();
}

void SettingWindow::OnVibrationClick() {
  SettingsMgr& settings = SettingsMgr::Instance();
  settings.SetOpenVirate(!settings.OpenVirate());
  ApplyStoredSwitches();
  FeedbackMgr::Instance().Cue(FeedbackCue::Tap);
  // Switched on, the phone says so the way it will speak from now on.
  if (settings.OpenVirate()) FeedbackMgr::Instance().Cue(FeedbackCue::SwitchOn);
  ShowSwitches();
}

void SettingWindow::OnCloseClick() {
  FeedbackMgr::Instance().Cue(FeedbackCue::Tap);
  CloseWindow();
}

// Rereads both values from the store, so the labels are right whichever switch was clicked and
// also at opening.
void SettingWindow::ShowSwitches() {
  SettingsMgr& settings = SettingsMgr::Instance();
  Label(txtMusic.get(), "SOUND", settings.OpenMusic());
  Label(txtVibration.get(), "VIBRATION", settings.OpenVirate());
}

}  // namespace game
