/*
 * Reads the services section as JSON and copies out two texts, without throwing on malformed
 * input.
 */
#include "game/sdk/sdk_settings.h"

#include <nlohmann/json.hpp>

#include "engine/core/world.h"

namespace game {
namespace {

std::string TextAt(const nlohmann::json& j, const char* section, const char* key) {
  if (!j.is_object() || !j.contains(section)) return "";
  // The check above must come first: [] on a const json cannot add a missing key, and asking for
  // one is undefined.
  const nlohmann::json& s = j[section];
  if (!s.is_object() || !s.contains(key) || !s[key].is_string()) return "";
  return s[key].get<std::string>();
}

}  // namespace

SdkSettings SdkSettings::Parse(const std::string& servicesJson) {
  // With exceptions off, unreadable input gives a discarded value, which is not an object, so
  // TextAt returns empty texts.
  nlohmann::json j = nlohmann::json::parse(servicesJson, nullptr, false);
  SdkSettings s;
  s.attributionAppToken = TextAt(j, "attribution", "appToken");
  s.appEventsApplicationId = TextAt(j, "appEvents", "applicationId");
  return s;
}

SdkSettings SdkSettings::Of(engine::World& world) {
  return Parse(world.settings().Section("services"));
}

}  // namespace game
