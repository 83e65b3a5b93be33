#include "engine/ui/event_trigger.h"

namespace engine {

void EventTrigger::Dispatch(PointerEventType type, PointerEvent& event) {
  if (!isActiveAndEnabled()) return;
  // Listeners may add entries; the ones present when the event arrived are the ones called.
  size_t count = entries.size();
  for (size_t i = 0; i < count && i < entries.size(); ++i) {
    if (entries[i].eventType != type) continue;
    entries[i].listeners.Invoke(event);
  }
}

}  // namespace engine
