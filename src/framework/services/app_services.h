// The registry of the framework's services. Include a service's own header to use it:
//   AppServices::Lifecycle().DelayedCall(0.5f, {this, &Door::Open});
// A getter throws before Initialize and after Destroy.
#pragma once

#include "base/process_state.h"
#include "framework/services/service.h"

class ForcedUpdateService;
class IAnalyticsService;
class IAttService;
class IAudioService;
class ICorePersistenceService;
class ICrmService;
class IErrorReportingService;
class IGdprService;
class ILifecycleService;
class INotification;
class IPersistenceService;
class IRateService;
class IUserService;

class AppServices {
 public:
  // Only those who have subscribed when Initialize runs are called.
  static inline ProcessStatic<Event<>> OnInitialized;
  static inline ProcessStatic<Event<>> OnDestroyed;

  // Builds the game's choice of services (app/app_services.cpp) and starts them.
  static void Initialize();
  // Starts the services of a filled locator, which holds a lifecycle service at least.
  static void Start(ServiceLocator locator);
  static void Destroy();
  static bool IsDestroyed();

  static ILifecycleService& Lifecycle();
  static IPersistenceService& Persistence();
  static ICorePersistenceService& CorePersistenceService();
  static IUserService& UserService();
  static IGdprService& Gdpr();
  static IAttService& Att();
  static IAudioService& Audio();
  static IAnalyticsService& Analytics();
  static INotification& Notification();
  static IErrorReportingService& ErrorReporting();
  static IRateService& Rate();
  static ICrmService& CrmService();
  static ForcedUpdateService& ForcedUpdate();

  template <class T>
  static T& GetService() {
    return Locator().GetService<T>();
  }

 private:
  static ServiceLocator& Locator();
};
