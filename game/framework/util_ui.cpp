#include "game/framework/util_ui.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "game/framework/local_asset_mgr.h"

namespace game {

void UtilUi::SetText(engine::Text* label, float value) {
  if (label) label->text = fmt::format("{}", value);
}

void UtilUi::SetText(engine::Text* label, const std::chrono::year_month_day& date) {
  if (!label) return;
  label->text = fmt::format("{0}-{1}-{2}", static_cast<int>(date.year()),
                            static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
}

void UtilUi::SetAlpha(engine::UiElement& element, float alpha) { element.color.a = alpha; }

void UtilUi::SetRGB(engine::UiElement& element, const engine::Color& color) {
  element.color = engine::Color(color.r, color.g, color.b, element.color.a);
}

void UtilUi::AddListener(engine::EventTrigger& trigger, engine::PointerEventType type,
                         const PointerListener& handler) {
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

void UtilUi::RemoveListener(engine::EventTrigger& trigger, engine::PointerEventType type,
                            const PointerListener& handler) {
  for (auto& entry : trigger.entries)
    if (entry.eventType == type) entry.listeners.Remove(handler);
}

void UtilUi::SetSprite(engine::Image* image, const std::string& spriteName,
                       const std::string& atlasName, bool setNative) {
  if (!image) return;
  const engine::Asset* sprite = LocalAssetMgr::Instance().Load_UISprite(atlasName, spriteName);
  if (!sprite) engine::Log::Error("setsprite is null" + atlasName + "/" + spriteName);
  image->SetSprite(sprite);
  if (setNative) image->FitToSprite();
}

}  // namespace game
