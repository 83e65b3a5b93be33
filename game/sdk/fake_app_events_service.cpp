/*
 * Holds the callbacks given to Init until the test fires them through FinishInit or ShowGame, and
 * turns logged calls into text lines for comparison.
 */
#include "game/sdk/fake_app_events_service.h"

#include <utility>

namespace game {

void FakeAppEventsService::Init(std::function<void()> onInitComplete,
                                std::function<void(bool gameShown)> onHideGame) {
  ++initRequests;
  onInitComplete_ = std::move(onInitComplete);
  onHideGame_ = std::move(onHideGame);
}

void FakeAppEventsService::FinishInit(bool success) {
  // Taken out before it runs, so a callback that calls Init again leaves its new request pending.
  auto complete = std::exchange(onInitComplete_, nullptr);
  if (!complete) return;
  // Set first, so the callback already sees the result through IsInitialized.
  initialized = success;
  complete();
}

void FakeAppEventsService::ShowGame(bool shown) {
  if (onHideGame_) onHideGame_(shown);
}

void FakeAppEventsService::LogPurchase(const DecimalAmount& amount, const std::string& currency) {
  calls.push_back("purchase " + amount.Text() + " " + currency);
}

void FakeAppEventsService::LogAppEvent(const std::string& name,
                                       const std::optional<EventParams>& params) {
  calls.push_back("event " + name);
  events.push_back({name, params});
}

}  // namespace game
