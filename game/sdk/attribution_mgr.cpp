#include "game/sdk/attribution_mgr.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/sdk/sdk_services.h"
#include "game/sdk/sdk_settings.h"

namespace game {

void AttributionMgr::Init() {
  AndroidKey = SdkSettings::Of(world()).attributionAppToken;
  // The start is attempted even without a token; the service reports what it makes of that.
  StartAttribution(AndroidKey);
  if (AndroidKey.empty()) engine::Log::Error("AttributionMgr: the attribution app token is empty");
}

void AttributionMgr::StartAttribution(const std::string& appToken) {
  AttributionConfig config;
  config.appToken = appToken;
  config.environment = AttributionEnvironment::Production;
  config.allowSuppressLogLevel = true;
  config.logLevel = AttributionLogLevel::Info;
  config.sendInBackground = true;
  AttributionService& service = SdkServices::Of(world()).attribution();
  service.AttachHost(*world().CreateObject("Attribution"));
  service.Start(config);
}

}  // namespace game
