#pragma once
// FakeAppEventsService: the app-events service for tests. It records every call in order, and
// an initialisation ends only when the test says how: FinishInit(true) or FinishInit(false).

#include <optional>
#include <string>
#include <vector>

#include "game/sdk/app_events_service.h"

namespace game {

class FakeAppEventsService : public AppEventsService {
 public:
  struct Event {
    std::string name;
    std::optional<EventParams> params;
  };

  std::string applicationId = "100200300";
  bool initialized = false;
  int initRequests = 0;
  // "activate", "event <name>", "purchase <amount> <currency>", in call order.
  std::vector<std::string> calls;
  std::vector<Event> events;

  // Ends the pending initialisation: the service is ready when `success`, then the completion
  // callback of the last request runs. Nothing happens without a pending request.
  void FinishInit(bool success);
  // Makes the service's own interface cover (false) or show (true) the game.
  void ShowGame(bool shown);
  bool initPending() const { return static_cast<bool>(onInitComplete_); }

  std::string ApplicationId() const override { return applicationId; }
  bool IsInitialized() const override { return initialized; }
  void Init(std::function<void()> onInitComplete,
            std::function<void(bool gameShown)> onHideGame) override;
  void ActivateApp() override { calls.push_back("activate"); }
  void LogPurchase(const DecimalAmount& amount, const std::string& currency) override;
  void LogAppEvent(const std::string& name, const std::optional<EventParams>& params) override;

 private:
  std::function<void()> onInitComplete_;
  std::function<void(bool)> onHideGame_;
};

}  // namespace game
