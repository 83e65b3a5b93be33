/*
 * Gives each World one SdkServices and creates its local services the first time they are asked
 * for. The application id and report path are read at that moment and then stay fixed, and a
 * reference handed out lasts at most until Use replaces that service.
 */
#include "game/sdk/sdk_services.h"

#include "engine/core/world.h"
#include "game/sdk/local_app_events_service.h"
#include "game/sdk/local_attribution_service.h"
#include "game/sdk/report_file.h"
#include "game/sdk/sdk_settings.h"

namespace game {

SdkServices& SdkServices::Of(engine::World& world) {
  if (auto* s = world.System<SdkServices>()) return *s;
  return *world.Install(std::make_unique<SdkServices>(world));
}

AppEventsService& SdkServices::appEvents() {
  if (!appEvents_)
    appEvents_ = std::make_unique<LocalAppEventsService>(
        world_, SdkSettings::Of(world_).appEventsApplicationId, ReportFile::PathIn(world_));
  return *appEvents_;
}

AttributionService& SdkServices::attribution() {
  if (!attribution_)
    attribution_ = std::make_unique<LocalAttributionService>(ReportFile::PathIn(world_));
  return *attribution_;
}

}  // namespace game
