// Counts play sessions and play time. A session ends when the game has been away for twenty minutes;
// each new one sends "login" with a description of the device.
#pragma once

#include "base/lifetime.h"

class IAnalyticsService;
class ICorePersistenceService;
class ILifecycleService;

class SessionManager : public Tracked {
 public:
  static constexpr int SESSION_THRESHOLD_TIME = 1200;
  static constexpr const char* LOGIN = "login";

  SessionManager(ICorePersistenceService& corePersistence, IAnalyticsService& analytics, ILifecycleService& lifecycle);

  int GetSessionIndex() const { return sessionIndex; }
  float GetSessionDuration() const { return sessionTime; }
  float GetTotalDuration() const { return totalDuration; }

  void SessionCheck();
  void SessionSave();
  void NewSession();

  void OnUpdate();
  void OnPause(bool paused);
  void OnDestroy() { SessionSave(); }

 private:
  void SendLoginEvent();

  ICorePersistenceService& corePersistence;
  IAnalyticsService& analytics;
  int sessionIndex = 0;
  float sessionTime = 0;
  float totalDuration = 0;
};
