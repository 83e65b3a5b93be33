#pragma once
// AppEventsMgr: the app-events service at boot and after. It initialises the service, reports an
// activation at start and each time the app regains focus, pauses game time while the service's
// own interface covers the game, and takes named events with optional parameters. Events that
// arrive before the service is ready wait in two queues (without and with parameters) and are
// handed on, in order, right after the activation that follows a successful initialisation.

#include <any>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/framework/singleton_component.h"
#include "game/sdk/decimal_amount.h"
#include "game/sdk/event_params.h"

namespace game {

class AppEventsService;

class AppEventsMgr : public SingletonComponent<AppEventsMgr> {
 public:
  std::vector<std::string> storedEvent;
  std::vector<std::pair<std::string, EventParams>> storedComplexEvent;

  void OnCreate() override;
  void OnDestroy() override;

  void Init();
  void InitCallback();
  void OnFocus(bool hasFocus);
  void OnHideGame(bool gameShown);

  void TrackEvent(const std::string& eventName, std::optional<EventParams> table = std::nullopt);
  void TrackStoredEvent();

  // No table when the value or the parameter name is missing.
  void Log_Event(const std::string& eventName, const std::any& value,
                 const std::optional<std::string>& paramName);
  // A missing table is logged and nothing is reported.
  void Log_Event(const std::string& eventName, const std::optional<EventParams>& table);

  // The tables made here are added to: one parameter name twice is a caller's fault and throws.
  void ReportEvent(const std::string& eventName);
  void ReportEvent(const std::string& eventName, std::optional<EventParams> table);
  void ReportEvent(const std::string& eventName, const std::string& paramName,
                   const std::string& value);
  void ReportEvent(const std::string& eventName, const std::string& paramName, const char* value);
  void ReportEvent(const std::string& eventName, const std::string& paramName1,
                   const std::string& value1, const std::string& paramName2,
                   const std::string& value2);
  void ReportEvent(const std::string& eventName, const std::string& paramName, int64_t value);
  void ReportEvent(const std::string& eventName, const std::string& paramName,
                   const std::any& value);

  // Straight to the service, ready or not; purchases are never queued.
  void LogPurchase(const DecimalAmount& amount, const std::string& currency);

 private:
  AppEventsService& service();
  void RequestInit();
  static void Add(EventParams& table, const std::string& name, std::any value);

  int focusListener_ = 0;
};

}  // namespace game
