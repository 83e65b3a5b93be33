/*
 * Turns app-events calls into report lines and answers Init through a routine on the world's
 * scheduler. Only Init's completion waits for a frame; activations, purchases and events are
 * appended at once, whether or not the service is initialised.
 */
#include "game/sdk/local_app_events_service.h"

#include "engine/core/world.h"
#include "engine/tasks/scheduler.h"
#include "game/sdk/param_json.h"

namespace game {
namespace {

// Both arguments are taken by value so the coroutine owns them after Init has returned. The weak
// pointer expires with the service, and then the callback, which holds a raw this, is not run.
engine::Routine CompleteNextFrame(std::weak_ptr<int> alive, std::function<void()> complete) {
  co_yield engine::Wait::NextFrame();
  if (!alive.expired()) complete();
}

}  // namespace

LocalAppEventsService::LocalAppEventsService(engine::World& world, std::string applicationId,
                                             std::string reportPath)
    : world_(world), applicationId_(std::move(applicationId)), reports_(std::move(reportPath)) {}

void LocalAppEventsService::Init(std::function<void()> onInitComplete,
                                 std::function<void(bool gameShown)> onHideGame) {
  onHideGame_ = std::move(onHideGame);
  auto complete = [this, done = std::move(onInitComplete)] {
    initialized_ = true;
    if (done) done();
  };
  engine::Scheduler::Of(world_).Start(
      CompleteNextFrame(alive_, std::move(complete)).Named("AppEventsInit"));
}

void LocalAppEventsService::ActivateApp() { reports_.Append("app-events", "activation", {}); }

void LocalAppEventsService::LogPurchase(const DecimalAmount& amount, const std::string& currency) {
  reports_.Append("app-events", "purchase", {{"amount", amount.Text()}, {"currency", currency}});
}

void LocalAppEventsService::LogAppEvent(const std::string& name,
                                        const std::optional<EventParams>& params) {
  nlohmann::ordered_json fields = {{"name", name}};
  // Without params the key is left out; an empty table is written as an empty object.
  if (params) fields["params"] = ParamsJson(*params);
  reports_.Append("app-events", "event", std::move(fields));
}

}  // namespace game
