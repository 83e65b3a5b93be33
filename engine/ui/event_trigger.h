#pragma once
// EventTrigger: pointer listeners by event type. Each entry holds one event type and a list of
// listeners; several entries may hold the same type, and an event runs the lists of every entry
// of its type, in entry order. The router treats the trigger as the handler of press, release
// and drag events for the elements below it.

#include <deque>

#include "engine/core/component.h"
#include "engine/ui/listener.h"
#include "engine/ui/pointer_event.h"

namespace engine {

class EventTrigger : public Component {
 public:
  struct Entry {
    PointerEventType eventType = PointerEventType::Down;
    ListenerList<PointerEvent&> listeners;
  };

  // A deque: listeners may add entries while an entry's list runs, and it must not move.
  std::deque<Entry> entries;

  // Runs the listeners of every entry of the event's type while the trigger is live.
  void Dispatch(PointerEventType type, PointerEvent& event);
};

}  // namespace engine
