/*
 * Keeps events in two vectors until the service says it is initialised, and forwards them directly
 * from then on. Init and a regained focus either activate a ready service or request
 * initialisation; the answer arrives in InitCallback, which activates and then replays both
 * vectors through TrackEvent. The Log_Event and ReportEvent overloads only shape their arguments
 * into a name and an optional table for TrackEvent, the one place that decides between sending and
 * storing.
 */
#include "game/sdk/app_events_mgr.h"

#include <stdexcept>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/app_focus.h"
#include "game/sdk/app_events_service.h"
#include "game/sdk/sdk_services.h"

namespace game {

void AppEventsMgr::OnCreate() {
  SingletonComponent<AppEventsMgr>::OnCreate();
  if (destroying()) return;  // a duplicate, already on its way out
  engine::Ref<AppEventsMgr> self(this);
  focusListener_ = engine::AppFocus::Of(world()).Listen([self](bool hasFocus) {
    if (self) self->OnFocus(hasFocus);
  });
}

void AppEventsMgr::OnDestroy() {
  // The handle is still 0 when OnCreate returned early for a duplicate, which never registered a
  // listener.
  if (focusListener_) engine::AppFocus::Of(world()).Unlisten(focusListener_);
}

AppEventsService& AppEventsMgr::service() { return SdkServices::Of(world()).appEvents(); }

void AppEventsMgr::Init() {
  std::string appId = service().ApplicationId();
  // An empty or "0" id is only logged; initialisation still goes ahead.
  if (appId.empty() || appId == "0")
    engine::Log::Error("AppEventsMgr: the app-events application id is empty");
  if (service().IsInitialized()) {
    service().ActivateApp();
    return;
  }
  RequestInit();
}

void AppEventsMgr::RequestInit() {
  // The service may answer after this component is gone; the Ref then reads null.
  engine::Ref<AppEventsMgr> self(this);
  service().Init(
      [self] {
        if (self) self->InitCallback();
      },
      [self](bool gameShown) {
        if (self) self->OnHideGame(gameShown);
      });
}

void AppEventsMgr::InitCallback() {
  // The callback also runs after a failure, so the state has to be asked for. The queues stay as
  // they are, and the next regained focus requests initialisation again.
  if (!service().IsInitialized()) {
    engine::Log::Error("AppEventsMgr: the app-events service failed to initialise");
    return;
  }
  // Activation goes first so that it precedes every stored event at the service.
  service().ActivateApp();
  TrackStoredEvent();
}

void AppEventsMgr::OnFocus(bool hasFocus) {
  if (!hasFocus) return;
  if (service().IsInitialized()) {
    service().ActivateApp();
    return;
  }
  RequestInit();
}

void AppEventsMgr::OnHideGame(bool gameShown) {
  // The scale is set outright, not saved and restored: a scale of 0.5 before the interface opened
  // is 1 after it closes.
  world().time().timeScale = gameShown ? 1.0f : 0.0f;
}

// The table is taken by value so that it can be moved into the queue instead of copied.
void AppEventsMgr::TrackEvent(const std::string& eventName, std::optional<EventParams> table) {
  if (service().IsInitialized()) {
    service().LogAppEvent(eventName, table);
    return;
  }
  if (table)
    storedComplexEvent.emplace_back(eventName, std::move(*table));
  else
    storedEvent.push_back(eventName);
}

void AppEventsMgr::TrackStoredEvent() {
  // Taken out first: each queue is empty from here on, whatever the deliveries do.
  std::vector<std::string> names = std::exchange(storedEvent, {});
  // Names without parameters all go before those with them, so a, b with a parameter, c arrives as
  // a, c, b. The loop runs over a local vector, so an event that TrackEvent stores again does not
  // disturb it.
  for (const std::string& name : names) TrackEvent(name);
  std::vector<std::pair<std::string, EventParams>> pairs = std::exchange(storedComplexEvent, {});
  for (auto& [name, table] : pairs) TrackEvent(name, std::move(table));
}

void AppEventsMgr::Log_Event(const std::string& eventName, const std::any& value,
                             const std::optional<std::string>& paramName) {
  if (!value.has_value() || !paramName) {
    TrackEvent(eventName);
    return;
  }
  EventParams table;
  table[*paramName] = value;
  TrackEvent(eventName, std::move(table));
}

void AppEventsMgr::Log_Event(const std::string& eventName,
                             const std::optional<EventParams>& table) {
  if (!table) {
    engine::Log::Error("AppEventsMgr: Log_Event without an event table: " + eventName);
    return;
  }
  TrackEvent(eventName, table);
}

void AppEventsMgr::Add(EventParams& table, const std::string& name, std::any value) {
  // emplace keeps the first value and reports false for a repeated name. The throw comes before
  // the caller reaches TrackEvent, so nothing is sent or stored.
  if (!table.emplace(name, std::move(value)).second)
    throw std::invalid_argument("event parameter given twice: " + name);
}

void AppEventsMgr::ReportEvent(const std::string& eventName) { TrackEvent(eventName); }

void AppEventsMgr::ReportEvent(const std::string& eventName, std::optional<EventParams> table) {
  TrackEvent(eventName, std::move(table));
}

void AppEventsMgr::ReportEvent(const std::string& eventName, const std::string& paramName,
                               const std::string& value) {
  // The explicit std::any selects the overload that builds the table; passing the string itself
  // would call this same overload without end.
  ReportEvent(eventName, paramName, std::any(value));
}

void AppEventsMgr::ReportEvent(const std::string& eventName, const std::string& paramName,
                               const char* value) {
  // Without this overload a string literal would convert equally well to std::string and std::any,
  // and the call would be ambiguous. Null becomes an empty string, since std::string cannot be
  // built from a null pointer.
  ReportEvent(eventName, paramName, std::string(value ? value : ""));
}

void AppEventsMgr::ReportEvent(const std::string& eventName, const std::string& paramName1,
                               const std::string& value1, const std::string& paramName2,
                               const std::string& value2) {
  EventParams table;
  Add(table, paramName1, value1);
  Add(table, paramName2, value2);
  TrackEvent(eventName, std::move(table));
}

void AppEventsMgr::ReportEvent(const std::string& eventName, const std::string& paramName,
                               int64_t value) {
  // The std::any holds exactly an int64_t, so a reader must cast to that type and not to int.
  ReportEvent(eventName, paramName, std::any(value));
}

void AppEventsMgr::ReportEvent(const std::string& eventName, const std::string& paramName,
                               const std::any& value) {
  EventParams table;
  Add(table, paramName, value);
  TrackEvent(eventName, std::move(table));
}

void AppEventsMgr::LogPurchase(const DecimalAmount& amount, const std::string& currency) {
  service().LogPurchase(amount, currency);
}

}  // namespace game
