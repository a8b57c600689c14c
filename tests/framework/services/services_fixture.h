// The services that the others stand on, built on a real database and wired as the game wires them.
#pragma once

#include "framework/lifecycle/lifecycle_service.h"
#include "framework/persistence/core_persistence_service.h"
#include "framework/persistence/database_service.h"
#include "framework/services/analytics/analytics_adapters.h"
#include "framework/services/analytics/analytics_service.h"
#include "framework/services/consent/att_service.h"
#include "framework/services/firebase_service.h"
#include "framework/services/user/user_service.h"
#include "framework/utils/dbg.h"
#include "support/host/host_test.h"
#include "support/host/outbox_reader.h"

class ServicesFixture : public HostTest {
 protected:
  ServicesFixture() { Build(); }
  ~ServicesFixture() override { Dbg::isLoggable = false; }

  // The hub and the user service are left uninitialised.
  void Build() {
    using enum AnalyticsEventType;
    Dbg::isLoggable = true;
    lifecycle = &MakeService<LifecycleService>();
    firebase = &MakeService<FirebaseService>();
    persistence = &MakeService<CorePersistenceService>(MakeService<DatabaseService>());
    auto& att = MakeService<AttService>(*lifecycle);

    AnalyticsAdapters adapters;
    adapters.Add<AppsflyerAnalyticsAdapter>(*persistence, Standard | Critical | Framework);
    adapters.Add<ByteBrewAdapter>(Basic | Standard | Critical | Framework | Ad);
    adapters.Add<FacebookSDKAdapter>(att, None);
    adapters.Add<EngineAnalyticsAdapter>(None);
    adapters.Add<GoogleAnalyticsAdapter>(*firebase, Ad);
    analytics = &MakeService<AnalyticsService>(*persistence, att, *lifecycle, std::move(adapters));
    user = &MakeService<UserService>(*persistence, *analytics);
  }

  void SaveAndRestart(double secondsAway = 0) {
    host->SetPaused(true);
    persistence->Save(true);
    RestartHost(secondsAway);
    Build();
  }

  template <class T>
  static SdkTask<T> Settled(T value) {
    std::promise<T> promise;
    promise.set_value(std::move(value));
    return promise.get_future();
  }

  LifecycleService* lifecycle = nullptr;
  FirebaseService* firebase = nullptr;
  CorePersistenceService* persistence = nullptr;
  AnalyticsService* analytics = nullptr;
  UserService* user = nullptr;
};
