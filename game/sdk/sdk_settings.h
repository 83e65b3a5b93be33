#pragma once
// SdkSettings: the outside services' settings, from the "services" section of settings.json:
//   "services": { "attribution": { "appToken": "..." }, "appEvents": { "applicationId": "..." } }
// A value that is missing or not a text reads as empty; the managers report empty values.

#include <string>

namespace engine {
class World;
}

namespace game {

struct SdkSettings {
  std::string attributionAppToken;
  std::string appEventsApplicationId;

  static SdkSettings Parse(const std::string& servicesJson);
  static SdkSettings Of(engine::World& world);
};

}  // namespace game
