/*
 * Writes straight into the labels, elements and triggers it is handed and keeps no state of its
 * own, so listeners added by event type live in the trigger's entry list until removed by that
 * same type.
 */
#include "game/framework/util_ui.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "game/framework/local_asset_mgr.h"

namespace game {

void Util::SetText(engine::Text* label, float value) {
  if (label) label->text = fmt::format("{}", value);
}

void Util::SetText(engine::Text* label, const std::chrono::year_month_day& date) {
  if (!label) return;
  // The casts hand plain numbers to the format, so 5 January 2026 reads "2026-1-5".
  label->text = fmt::format("{0}-{1}-{2}", static_cast<int>(date.year()),
                            static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
}

void Util::SetAlpha(engine::UiElement& element, float alpha) { element.color.a = alpha; }

void Util::SetRGB(engine::UiElement& element, const engine::Color& color) {
  element.color = engine::Color(color.r, color.g, color.b, element.color.a);
}

void Util::AddListener(engine::EventTrigger& trigger, engine::PointerEventType type,
                       const PointerListener& handler) {
  // Entries are taken by reference, so the handler lands in the stored entry; returning at the
  // first match adds it just once.
  for (auto& entry : trigger.entries)
    if (entry.eventType == type) {
      entry.listeners.Add(handler);
      return;
    }
  engine::EventTrigger::Entry entry;
  entry.eventType = type;
  entry.listeners.Add(handler);
  trigger.entries.push_back(std::move(entry));
}

void Util::RemoveListener(engine::EventTrigger& trigger, engine::PointerEventType type,
                          const PointerListener& handler) {
  // Runs on past the first match, since a trigger may hold several entries of one type.
  for (auto& entry : trigger.entries)
    if (entry.eventType == type) entry.listeners.Remove(handler);
}

}  // namespace game
