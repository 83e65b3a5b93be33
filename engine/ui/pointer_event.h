#pragma once
// PointerEvent: what a UI handler learns of one pointer event. Positions are screen pixels from
// the bottom-left corner, Y up.

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace engine {

enum class PointerEventType { Down = 0, Up = 1, Drag = 2, Click = 3 };

struct PointerEvent {
  int pointerId = 0;
  Vec2 position{0, 0};       // where the pointer is now
  Vec2 delta{0, 0};          // moved since the pointer's previous event
  Vec2 pressPosition{0, 0};  // where the press began
  Ref<SceneObject> pressed;  // the handler that received the press
  Ref<SceneObject> hit;      // the topmost element under the pointer now, if any
  long frame = 0;            // the frame in which the event was routed
  bool cancelled = false;    // an Up that the system's cancel made, not the pointer's release
};

}  // namespace engine
