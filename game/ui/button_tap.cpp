/*
 * Plays the tap cue on each click of the button on the same object, while this component is
 * enabled.
 */
#include "game/ui/button_tap.h"

#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/listener.h"
#include "game/framework/feedback_mgr.h"

namespace game {

void ButtonTap::OnEnable() {
  if (auto* b = object().Get<engine::Button>())
    b->AddClickListener(engine::Listener<>::Of<&ButtonTap::OnClick>(this));
}

// Names the same method and instance as OnEnable, to remove that listener.
void ButtonTap::OnDisable() {
  if (auto* b = object().Get<engine::Button>())
    b->RemoveClickListener(engine::Listener<>::Of<&ButtonTap::OnClick>(this));
}

void ButtonTap::OnClick() { FeedbackMgr::Instance().Cue(FeedbackCue::Tap); }

}  // namespace game
