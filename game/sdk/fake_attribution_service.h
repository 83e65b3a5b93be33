#pragma once
// FakeAttributionService: the attribution service for tests; it records what it was given.

#include <string>
#include <vector>

#include "game/sdk/attribution_service.h"

namespace game {

class FakeAttributionService : public AttributionService {
 public:
  // "host <object name>", "start", in call order.
  std::vector<std::string> calls;
  std::vector<AttributionConfig> starts;

  void AttachHost(engine::SceneObject& host) override;
  void Start(const AttributionConfig& config) override;
};

}  // namespace game
