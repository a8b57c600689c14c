/*
 * Holds the one service locator of the process and gives typed access to what is in it. Start
 * takes over the subscribers, stores the locator and lets the lifecycle service run its
 * initialisation as a routine, so services may still be starting when Start returns. The getters
 * all go through GetService and Locator, and look the service up again on each call.
 */
#include "framework/services/app_services.h"

#include <optional>

#include "framework/lifecycle/lifecycle_service.h"
#include "framework/persistence/core_persistence_service.h"
#include "framework/services/analytics/analytics.h"
#include "framework/services/audio.h"
#include "framework/services/consent/att_service.h"
#include "framework/services/consent/gdpr_service.h"
#include "framework/services/crashlytics_service.h"
#include "framework/services/crm/crm_service.h"
#include "framework/services/forced_update_service.h"
#include "framework/services/notification_service.h"
#include "framework/services/rate_service.h"
#include "framework/services/user/user_service.h"

namespace {

// The locator is empty until Start. The flag is set by Destroy alone.
struct Registry {
  std::optional<ServiceLocator> serviceLocator;
  bool isDestroyed = false;
};

}  // namespace

void AppServices::Start(ServiceLocator locator) {
  // The subscribers are handed over before initialisation begins; one who subscribes to
  // AppServices later is not in the locator's event.
  locator.OnInitialized = OnInitialized;
  locator.OnDestroyed = OnDestroyed;
  // Must come before the next line, where both Lifecycle and Locator read the stored registry.
  ProcessState<Registry>().serviceLocator = std::move(locator);
  // The lifecycle service carries the routine that initialises the services, itself included, so
  // it has to accept routines before its own turn comes.
  Lifecycle().AttachRoutine(FailApplicationOnError(Locator().Initialize()));
}

void AppServices::Destroy() {
  Registry& registry = ProcessState<Registry>();
  // Destroying before any Start does nothing, and IsDestroyed stays false.
  if (!registry.serviceLocator) return;

  registry.serviceLocator->Destroy();
  // Cleared after Destroy, so that the subscribers are still in place while the services shut
  // down.
  registry.serviceLocator->OnInitialized.Clear();
  registry.serviceLocator->OnDestroyed.Clear();
  registry.isDestroyed = true;
}

// Reads the flag without going through Locator, so it can be asked before Start without throwing.
bool AppServices::IsDestroyed() { return ProcessState<Registry>().isDestroyed; }

ServiceLocator& AppServices::Locator() {
  return Require(ProcessState<Registry>().serviceLocator, "The registry of framework services");
}

ILifecycleService& AppServices::Lifecycle() { return GetService<ILifecycleService>(); }
IPersistenceService& AppServices::Persistence() { return GetService<IPersistenceService>(); }
ICorePersistenceService& AppServices::CorePersistenceService() { return GetService<ICorePersistenceService>(); }
IUserService& AppServices::UserService() { return GetService<IUserService>(); }
IGdprService& AppServices::Gdpr() { return GetService<IGdprService>(); }
IAttService& AppServices::Att() { return GetService<IAttService>(); }
IAnalyticsService& AppServices::Analytics() { return GetService<IAnalyticsService>(); }
IAudioService& AppServices::Audio() { return GetService<IAudioService>(); }
INotification& AppServices::Notification() { return GetService<INotification>(); }
IErrorReportingService& AppServices::ErrorReporting() { return GetService<IErrorReportingService>(); }
IRateService& AppServices::Rate() { return GetService<IRateService>(); }
ICrmService& AppServices::CrmService() { return GetService<ICrmService>(); }
// Looked up by its concrete class, while the other getters ask for an interface. The locator must
// hold it under that type.
ForcedUpdateService& AppServices::ForcedUpdate() { return GetService<ForcedUpdateService>(); }
