/*
 * Keeps its scene object across scene loads from the moment the component is created.
 */
#include "game/sdk/attribution_host.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace game {

void AttributionHost::OnCreate() { world().KeepAcrossLoads(object()); }

}  // namespace game
