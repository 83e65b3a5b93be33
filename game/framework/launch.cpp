#include "game/framework/launch.h"

#include "engine/core/log.h"
#include "game/framework/co_delegator.h"
#include "game/framework/util.h"

namespace game {

void Launch::OnCreate() {
  engine::Log::Info(" Launch Awake Begin......");
  engine::Log::Info(" ZembraFrameWork Version:0.1.0");
  Util::AddMissingComponent<CoDelegator>(&object());
  world().KeepAcrossLoads(object());
  world().time().targetFrameRate = 60;
}

void Launch::OnStart() { CoDelegator::StartTask(InitClient().Named("InitClient")); }

engine::Routine Launch::InitClient() {
  // The table task is waited for here; until it exists the services start in the next frame.
  co_yield engine::Wait::NextFrame();
  InitLogic();
}

void Launch::InitLogic() {
  // Services start strictly in this order; each manager is created by its accessor.
}

}  // namespace game
