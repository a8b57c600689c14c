/*
 * Passes the game's events to the vendor adapters and keeps the running event number. A custom
 * event goes to the adapters whose mask covers its type, together with the two payload maps, and
 * then the number is raised and stored. The payloads hold functions rather than values, so an
 * adapter that calls one gets the state of that moment. OnInit must run first, since it starts the
 * adapters, fills the app payload and creates the session manager, which may send an event at
 * once.
 */
#include "framework/services/analytics/analytics_service.h"

#include <limits>

#include "base/text.h"
#include "framework/persistence/core_persistence_service.h"
#include "framework/services/analytics/analytics_settings.h"
#include "framework/services/analytics/session_manager.h"
#include "framework/services/consent/att_service.h"
#include "framework/services/settings.h"
#include "framework/utils/dbg.h"
#include "host/device.h"
#include "host/host.h"
#include "host/time.h"

namespace {

// Names both the stored counter and the payload entry.
constexpr const char* kEventIndexKey = "event_index";

// True when the mask has all the bits of the type. A mask of binary 011 covers 001 and 011, but
// not 101, because 011 | 101 is 111.
bool Covers(AnalyticsEventType mask, AnalyticsEventType type) { return (mask | type) == mask; }

// Wraps a value that does not change while the app runs. The copy is taken at registration, so
// later changes to the source are not seen.
PayloadProvider Fixed(Value value) {
  return [value] { return value; };
}

}  // namespace

AnalyticsService::AnalyticsService(ICorePersistenceService& corePersistence, IAttService& attService,
                                   ILifecycleService& lifecycle, AnalyticsAdapters adapters)
    : corePersistence(corePersistence),
      attService(attService),
      lifecycle(lifecycle),
      adapters(std::move(adapters)),
      settings(AnalyticsSettings::Instance()) {
  // Missing settings are only logged; the pointer stays null and the hub works on.
  if (!settings) Dbg::LogError("The analytics settings asset was not found.");
  // The field's own initial value is the fallback, so a first run starts at 1.
  eventIndex = corePersistence.Get(kEventIndexKey, eventIndex);
}

// Defined here because the header only forward-declares SessionManager, and unique_ptr needs the
// full type to delete it.
AnalyticsService::~AnalyticsService() = default;

void AnalyticsService::OnInit() {
  for (const auto& [adapterClass, adapter] : adapters) adapter->Initialize(*this);
  AddPayloads();
  // Comes last because the constructor may send "login" through this hub, which needs started
  // adapters and the app payload. During that event the member is still null, so GetSessionIndex
  // returns 0, while the "session_index" payload reads the manager itself.
  sessionManager = std::make_unique<SessionManager>(corePersistence, *this, lifecycle);
  Status = ServiceStatus::INITIALIZED;
}

void AnalyticsService::OnDestroy() {
  if (sessionManager) sessionManager->OnDestroy();
  Status = ServiceStatus::DESTROYED;
}

void AnalyticsService::AddPayloads() {
  // Read live, so an event carries the number that was current before it was counted.
  AddToAppPayload(kEventIndexKey, [this] { return eventIndex; });
  AddToAppPayload("app_name", Fixed(Application::ProductName()));
  AddToAppPayload("app_version", Fixed(Application::Version()));
  AddToAppPayload("bundle_id", Fixed(Application::Identifier()));
  // Build text that does not parse as a number is reported as 0.
  AddToAppPayload("build_no", Fixed(Text::ParseInt(CoreSettings::BuildNumber()).value_or(0)));
  AddToAppPayload("platform", Fixed("android"));
  AddToAppPayload("is_prod", Fixed(true));
  AddToAppPayload("att_status", [this] { return EnumName(attService.GetAuthorizationTrackingStatus()); });
  AddToAppPayload("local_timestamp", Time::LocalNow);
  AddToAppPayload("utc_timestamp", Time::UtcNow);
  AddToAppPayload("user_tz", Device::TimeZoneName);
}

void AnalyticsService::TrackCustomEvent(const std::string& eventName, const EventData& eventData,
                                        AnalyticsEventType dispatchType) {
  for (const auto& [adapterClass, adapter] : adapters) {
    if (!Covers(adapter->GetSupportedEventTypes(), dispatchType)) continue;
    adapter->TrackCustomEvent(eventName, eventData, appPayloadData, gamePayloadData);
  }

  // Incrementing the largest int would be undefined behaviour, so the number stays there. The
  // event itself has already gone out.
  if (eventIndex == std::numeric_limits<int>::max()) return;
  // Stores the number for the next event: the first one carries 1 and leaves 2 behind. An event
  // counts even if no adapter covered it.
  corePersistence.Set(kEventIndexKey, ++eventIndex);
}

void AnalyticsService::TrackMMPEvent(const std::string& eventName) {
  for (const auto& [adapterClass, adapter] : adapters) adapter->TrackMMPEvent(eventName);
  Dbg::Log("Send MMP => [Name : {}]", LogColor::DEEP_SKY_BLUE, eventName);
}

void AnalyticsService::AddToGamePayload(const std::string& key, PayloadProvider value) {
  // The first provider for a key stays, and a later one is ignored without a log line.
  if (gamePayloadData.contains(key)) return;
  Dbg::Log("Game Event Payload added=> [{} {}]", LogColor::DEEP_SKY_BLUE, key, value().ToText());
  gamePayloadData.emplace(key, std::move(value));
}

void AnalyticsService::AddToAppPayload(const std::string& key, PayloadProvider value) {
  if (appPayloadData.contains(key)) return;
  // The provider is called right here for the log, so whatever it reads must already be valid at
  // registration.
  Dbg::Log("App Event Payload added=> [{} {}]", LogColor::TEAL, key, value().ToText());
  appPayloadData.emplace(key, std::move(value));
}

AnalyticsPayload AnalyticsService::GetAllPayload() const {
  // Works on a copy, so the hub's own maps stay as they are. The entries are still providers to be
  // called.
  AnalyticsPayload all = gamePayloadData;
  all.insert(appPayloadData.begin(), appPayloadData.end());
  return all;
}

int AnalyticsService::GetSessionIndex() const { return sessionManager ? sessionManager->GetSessionIndex() : 0; }
float AnalyticsService::GetSessionDuration() const { return sessionManager ? sessionManager->GetSessionDuration() : 0; }
float AnalyticsService::GetTotalDuration() const { return sessionManager ? sessionManager->GetTotalDuration() : 0; }
