/*
 * Writes the start of attribution as one report line and puts an AttributionHost on the given
 * object. Config enums are written by name, with a fallback where the name comes back empty.
 */
#include "game/sdk/local_attribution_service.h"

#include <fmt/format.h>

#include <cstdint>

#include "engine/core/scene_object.h"
#include "game/sdk/attribution_host.h"

namespace game {
namespace {

std::string EnvironmentName(AttributionEnvironment e) {
  std::string_view name = engine::EnumName(e);
  return std::string(name.empty() ? "sandbox" : name);
}

std::string LogLevelName(AttributionLogLevel level) {
  std::string_view name = engine::EnumName(level);
  return std::string(name.empty() ? "info" : name);
}

}  // namespace

// Each byte is xored in and the product wraps modulo 2^32; the text "a" gives e40c292c. Reading
// unsigned char keeps bytes above 127 from being sign-extended, and the zero padding keeps the
// result at 8 digits.
std::string LocalAttributionService::Fingerprint(const std::string& text) {
  uint32_t hash = 2166136261u;
  for (unsigned char c : text) hash = (hash ^ c) * 16777619u;
  return fmt::format("{:08x}", hash);
}

void LocalAttributionService::AttachHost(engine::SceneObject& host) {
  if (!host.Get<AttributionHost>()) host.Add<AttributionHost>();
}

void LocalAttributionService::Start(const AttributionConfig& config) {
  reports_.Append("attribution", "start",
                  {{"environment", EnvironmentName(config.environment)},
                   {"logLevel", LogLevelName(config.logLevel)},
                   {"allowSuppressLogLevel", config.allowSuppressLogLevel},
                   {"sendInBackground", config.sendInBackground},
                   {"appTokenLength", config.appToken.size()},
                   {"appTokenFingerprint", Fingerprint(config.appToken)}});
}

}  // namespace game
