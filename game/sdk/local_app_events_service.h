#pragma once
// LocalAppEventsService: the desktop app-events service. It becomes ready one frame after it is
// asked to initialise (as a real one answers later, never inside the call), and it appends its
// activations, purchases and events to the report file.

#include <memory>
#include <string>

#include "game/sdk/app_events_service.h"
#include "game/sdk/report_file.h"

namespace engine {
class World;
}

namespace game {

class LocalAppEventsService : public AppEventsService {
 public:
  LocalAppEventsService(engine::World& world, std::string applicationId, std::string reportPath);

  std::string ApplicationId() const override { return applicationId_; }
  bool IsInitialized() const override { return initialized_; }
  void Init(std::function<void()> onInitComplete,
            std::function<void(bool gameShown)> onHideGame) override;
  void ActivateApp() override;
  void LogPurchase(const DecimalAmount& amount, const std::string& currency) override;
  void LogAppEvent(const std::string& name, const std::optional<EventParams>& params) override;

 private:
  engine::World& world_;
  std::string applicationId_;
  ReportFile reports_;
  bool initialized_ = false;
  std::function<void(bool)> onHideGame_;  // kept: nothing of ours covers the game on desktop
  // The pending initialisation checks this before it touches the service.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace game
