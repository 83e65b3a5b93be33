/*
 * Ties each WindowInfo setting to the key that window templates use for it; a key left out keeps
 * the member's initial value, such as 0.3 for animTime.
 */
#include "game/ui/window_info.h"

namespace game {

void WindowInfo::Describe(engine::Fields<WindowInfo>& f) {
  f.Add("windowType", &WindowInfo::windowType)
      .Add("animType", &WindowInfo::animType)
      .Add("closeAnimType", &WindowInfo::closeAnimType)
      .Add("animTime", &WindowInfo::animTime)
      .Add("closeOnEmpty", &WindowInfo::closeOnEmpty)
      .Add("mask", &WindowInfo::mask)
      .Add("defaultPos", &WindowInfo::defaultPos)
      .Add("openPos", &WindowInfo::openPos)
      .Add("group", &WindowInfo::group)
      .Add("pausesPlay", &WindowInfo::pausesPlay);
}

}  // namespace game
