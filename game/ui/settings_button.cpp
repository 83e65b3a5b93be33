#include "game/ui/settings_button.h"

#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/listener.h"
#include "game/framework/feedback_mgr.h"
#include "game/ui/setting_window.h"
#include "game/ui/window_mgr.h"

namespace game {

void SettingsButton::OnEnable() {
  if (auto* b = object().Get<engine::Button>())
    b->AddClickListener(engine::Listener<>::Of<&SettingsButton::OnClick>(this));
}

void SettingsButton::OnDisable() {
  if (auto* b = object().Get<engine::Button>())
    b->RemoveClickListener(engine::Listener<>::Of<&SettingsButton::OnClick>(this));
}

void SettingsButton::OnClick() {
  FeedbackMgr::Instance().Cue(FeedbackCue::Tap);
  WindowMgr::Instance().OpenWindow<SettingWindow>();
}

}  // namespace game
