/*
 * Records calls in one ordered list and copies each config, so tests can compare both after the
 * start.
 */
#include "game/sdk/fake_attribution_service.h"

#include "engine/core/scene_object.h"

namespace game {

void FakeAttributionService::AttachHost(engine::SceneObject& host) {
  calls.push_back("host " + host.name());
}

void FakeAttributionService::Start(const AttributionConfig& config) {
  calls.push_back("start");
  starts.push_back(config);
}

}  // namespace game
