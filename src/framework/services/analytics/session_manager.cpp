/*
 * Keeps the session's number, its length and the total play time, in memory while the game runs
 * and in the persistence record across pauses and restarts. Each update adds to the two times, a
 * pause saves them, and a resume or a launch reads them back and decides by the time since the
 * last save whether a new session begins. Whatever is not saved before SessionCheck is lost, since
 * it overwrites the fields.
 */
#include "framework/services/analytics/session_manager.h"

#include "framework/lifecycle/lifecycle_service.h"
#include "framework/persistence/core_persistence_service.h"
#include "framework/services/analytics/analytics.h"
#include "framework/utils/dbg.h"
#include "host/device.h"
#include "host/time.h"

namespace {

constexpr const char* kSessionIndexKey = "session_index";
constexpr const char* kSessionTimeKey = "session_time";
constexpr const char* kTotalDurationKey = "total_duration";
// Unlike the three keys above, this one is stored but not added to the payload.
constexpr const char* kLastSaveKey = "session_save";

}  // namespace

SessionManager::SessionManager(ICorePersistenceService& corePersistence, IAnalyticsService& analytics,
                               ILifecycleService& lifecycle)
    : corePersistence(corePersistence), analytics(analytics) {
  lifecycle.AddUpdateListener({this, &SessionManager::OnUpdate});
  lifecycle.AddPauseListener({this, &SessionManager::OnPause});
  // The providers are added before SessionCheck, because a "login" sent from there should already
  // carry them. They capture this object, so it must live as long as the payload is read.
  analytics.AddToAppPayload(kSessionIndexKey, [this] { return sessionIndex; });
  analytics.AddToAppPayload(kSessionTimeKey, [this] { return sessionTime; });
  analytics.AddToAppPayload(kTotalDurationKey, [this] { return totalDuration; });
  SessionCheck();
}

void SessionManager::SessionCheck() {
  sessionIndex = corePersistence.Get(kSessionIndexKey, 0);
  sessionTime = corePersistence.Get(kSessionTimeKey, 0.0f);
  totalDuration = corePersistence.Get(kTotalDurationKey, 0.0f);
  // With no save yet, the earliest date makes the gap huge, so a first launch opens session 1.
  const DateTime lastSave = corePersistence.Get(kLastSaveKey, DateTime::MinValue());

  // A gap of exactly 1200 seconds still continues the session; 1201 starts a new one. SessionSave
  // writes local time as well, so both ends use the same clock.
  const bool isNew = (Time::LocalNow() - lastSave).TotalSeconds() > SESSION_THRESHOLD_TIME;
  if (isNew) NewSession();
  Dbg::Log("{}  [{{index : {},{{time : {}}}]", LogColor::DEEP_SKY_BLUE, isNew ? "New session!" : "Session recovered!",
           sessionIndex, sessionTime);
}

void SessionManager::SessionSave() {
  corePersistence.Set(kSessionIndexKey, sessionIndex);
  corePersistence.Set(kSessionTimeKey, sessionTime);
  corePersistence.Set(kTotalDurationKey, totalDuration);
  corePersistence.Set(kLastSaveKey, Time::LocalNow());
}

// The fields change before the event so that "login" describes the new session: a stored index of
// 4 is sent as 5 with a time of 0. The total is not reset. Saving right away keeps the next
// SessionCheck from reading the old index.
void SessionManager::NewSession() {
  ++sessionIndex;
  sessionTime = 0;
  SendLoginEvent();
  SessionSave();
}

void SessionManager::OnUpdate() {
  // Time added between a pause and the resume is dropped, because SessionCheck restores the values
  // saved at the pause.
  sessionTime += Time::Delta();
  totalDuration += Time::Delta();
}

void SessionManager::OnPause(bool paused) {
  if (paused) {
    SessionSave();
  } else {
    SessionCheck();
  }
}

void SessionManager::SendLoginEvent() {
  const EventData device{
      {"battery_level", Device::BatteryLevel()},
      {"battery_status", EnumName(Device::CurrentBatteryStatus())},
      {"device_model", Device::Model()},
      {"device_type", EnumName(Device::Kind())},
      {"device_unique_identifier", Device::UniqueIdentifier()},
      {"graphics_memory_size", Device::GraphicsMemorySize()},
      {"operating_system", Device::OperatingSystem()},
      {"system_memory_size", Device::SystemMemorySize()},
  };
  // Sent as a Framework event, so it reaches just the adapters whose mask covers that type.
  analytics.TrackCustomEvent(LOGIN, device, AnalyticsEventType::Framework);
}
