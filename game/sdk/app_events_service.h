#pragma once
// AppEventsService: the outside app-events service, as the game uses it. Every call comes from
// the main thread, and the service calls back on it.

#include <functional>
#include <optional>
#include <string>

#include "game/sdk/decimal_amount.h"
#include "game/sdk/event_params.h"

namespace game {

class AppEventsService {
 public:
  virtual ~AppEventsService() = default;

  // The application id the service was configured with; empty or "0" when it was not.
  virtual std::string ApplicationId() const = 0;
  // True once an initialisation has succeeded.
  virtual bool IsInitialized() const = 0;
  // Starts initialising; `onInitComplete` runs when that ends, successful or not. `onHideGame`
  // runs with false when the service's own interface covers the game, true when it shows it again.
  virtual void Init(std::function<void()> onInitComplete,
                    std::function<void(bool gameShown)> onHideGame) = 0;
  virtual void ActivateApp() = 0;
  virtual void LogPurchase(const DecimalAmount& amount, const std::string& currency) = 0;
  virtual void LogAppEvent(const std::string& name, const std::optional<EventParams>& params) = 0;
};

}  // namespace game
