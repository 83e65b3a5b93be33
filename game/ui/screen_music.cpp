#include "game/ui/screen_music.h"

#include "engine/core/scene_object.h"
#include "game/framework/feedback_mgr.h"
#include "game/ui/base_window.h"
#include "game/ui/setting_window.h"

namespace game {

void ScreenMusic::OnEnable() {
  // A window is made shown and hidden at once before it is first opened: only its opening counts.
  if (auto* window = object().Get<BaseWindow>(); window && !window->hasOpen) return;
  SettingWindow::ApplyStoredSwitches();
  FeedbackMgr::Instance().SetMusicPlaying(true);
}

void ScreenMusic::OnDisable() { FeedbackMgr::Instance().SetMusicPlaying(false); }

}  // namespace game
