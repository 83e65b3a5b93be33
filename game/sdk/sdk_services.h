#pragma once
// SdkServices: the outside services a World talks to. Unless a test puts in its own (fakes), the
// local ones are made on first use, reporting to reports.jsonl in the data folder.

#include <memory>

#include "engine/core/world_system.h"
#include "game/sdk/app_events_service.h"
#include "game/sdk/attribution_service.h"

namespace engine {
class World;
}

namespace game {

class SdkServices : public engine::WorldSystem {
 public:
  explicit SdkServices(engine::World& world) : world_(world) {}
  static SdkServices& Of(engine::World& world);

  AppEventsService& appEvents();
  AttributionService& attribution();
  // Replace the service of that kind; returns the one put in.
  template <typename S>
  S& Use(std::unique_ptr<S> service) {
    S& raw = *service;
    if constexpr (std::is_base_of_v<AppEventsService, S>)
      appEvents_ = std::move(service);
    else
      attribution_ = std::move(service);
    return raw;
  }

 private:
  engine::World& world_;
  std::unique_ptr<AppEventsService> appEvents_;
  std::unique_ptr<AttributionService> attribution_;
};

}  // namespace game
