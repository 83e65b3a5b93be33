/*
 * Forwards task starts and stops to the scheduler of the world that the host component lives in,
 * looking the host up on each call; a started task is handed over together with that host.
 */
#include "game/framework/co_delegator.h"

#include "engine/tasks/scheduler.h"

namespace game {

engine::TaskHandle CoDelegator::StartTask(engine::Routine routine) {
  CoDelegator* host = Instance();
  return engine::Scheduler::Of(host->world()).Start(std::move(routine), host);
}

void CoDelegator::StopTaskEx(const engine::Routine& routine) {
  CoDelegator* host = Instance();
  engine::Scheduler::Of(host->world()).Stop(routine);
}

void CoDelegator::StopTaskEx(engine::TaskHandle handle) {
  CoDelegator* host = Instance();
  engine::Scheduler::Of(host->world()).Stop(handle);
}

void CoDelegator::StopTaskEx(std::string_view routineName) {
  CoDelegator* host = Instance();
  engine::Scheduler::Of(host->world()).Stop(routineName);
}

}  // namespace game
