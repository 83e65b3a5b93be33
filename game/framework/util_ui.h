#pragma once
// UI helpers of Util: texts from numbers and dates, colour and alpha setters, and listeners on
// an event trigger by event type. Only the SetText forms accept a missing target.

#include <chrono>
#include <string>

#include "engine/core/math.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/image.h"
#include "engine/ui/listener.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_element.h"

namespace game {

using PointerListener = engine::Listener<engine::PointerEvent&>;

namespace Util {
// The number in the shortest form that reads back to the same float.
void SetText(engine::Text* label, float value);
// "{0}-{1}-{2}": year, month and day without leading zeros.
void SetText(engine::Text* label, const std::chrono::year_month_day& date);
// Alpha replaced, red, green and blue kept.
void SetAlpha(engine::UiElement& element, float alpha);
// Red, green and blue replaced, the element's own alpha kept.
void SetRGB(engine::UiElement& element, const engine::Color& color);

// Into the first entry of that type, or a new entry appended for it.
void AddListener(engine::EventTrigger& trigger, engine::PointerEventType type,
                 const PointerListener& handler);
// Out of every entry of that type; the entries stay.
void RemoveListener(engine::EventTrigger& trigger, engine::PointerEventType type,
                    const PointerListener& handler);
}  // namespace Util

}  // namespace game
