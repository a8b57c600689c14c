// The framework's services that the game uses, and the order in which they start.
#include "framework/services/app_services.h"

#include "core/save/save_service.h"
#include "framework/lifecycle/lifecycle_service.h"
#include "framework/persistence/core_persistence_service.h"
#include "framework/persistence/database_service.h"
#include "framework/services/analytics/analytics_adapters.h"
#include "framework/services/analytics/analytics_service.h"
#include "framework/services/audio_service.h"
#include "framework/services/consent/att_service.h"
#include "framework/services/consent/gdpr_service.h"
#include "framework/services/crashlytics_service.h"
#include "framework/services/crm/crm_service.h"
#include "framework/services/firebase_service.h"
#include "framework/services/forced_update_service.h"
#include "framework/services/notification_service.h"
#include "framework/services/rate_service.h"
#include "framework/services/remote_config_service.h"
#include "framework/services/user/user_service.h"

namespace {

// The last argument of each Add is a set of event types joined with |. The adapters for Appsflyer,
// Facebook and Google also take a service, so those services must be built before this is called.
AnalyticsAdapters MakeAdapters(ICorePersistenceService& corePersistence, IAttService& att, FirebaseService& firebase) {
  using enum AnalyticsEventType;
  AnalyticsAdapters adapters;
  adapters.Add<AppsflyerAnalyticsAdapter>(corePersistence, Standard | Critical | Framework);
  adapters.Add<ByteBrewAdapter>(Basic | Standard | Critical | Framework | Ad);
  adapters.Add<FacebookSDKAdapter>(att, None);
  adapters.Add<EngineAnalyticsAdapter>(None);
  adapters.Add<GoogleAnalyticsAdapter>(firebase, Ad);
  return adapters;
}

}  // namespace

// Works in two passes. The first builds the services, each handed the ones it needs through its
// constructor, so a service must come after those it takes. The second registers them in the order
// in which they start, which is a different order: gdpr is built before user but registered after
// it.
void AppServices::Initialize() {
  auto& lifecycle = MakeService<LifecycleService>();
  auto& firebase = MakeService<FirebaseService>();
  auto& database = MakeService<DatabaseService>();
  // The leading :: looks the class up in the global namespace, so that a member of AppServices
  // with the same name cannot hide it. The same goes for UserService and CrmService below.
  auto& corePersistence = MakeService<::CorePersistenceService>(database);
  // The reset is passed in as a function, which lets the game's save code be reached from here
  // without the constructor call naming anything else of it.
  auto& gdpr = MakeService<GdprService>(corePersistence, &SaveService::ResetGame);
  auto& att = MakeService<AttService>(lifecycle);
  auto& analytics =
      MakeService<AnalyticsService>(corePersistence, att, lifecycle, MakeAdapters(corePersistence, att, firebase));
  auto& user = MakeService<::UserService>(corePersistence, analytics);
  auto& audio = MakeService<AudioService>(corePersistence);
  auto& notification = MakeService<NotificationService>(corePersistence);
  auto& rate = MakeService<RateService>(lifecycle);
  auto& errorReporting = MakeService<CrashlyticsService>(firebase, user);
  auto& crm = MakeService<::CrmService>(corePersistence, &user, analytics);
  // Not registered, so it never fetches and no update is ever forced.
  auto& remoteConfig = MakeService<RemoteConfigService>(lifecycle, firebase);
  auto& forcedUpdate = MakeService<ForcedUpdateService>(remoteConfig);

  // Most services are registered under their interface, and the type in the angle brackets is the
  // one they are registered as. FirebaseService and ForcedUpdateService go in under their own
  // class.
  ServiceLocator locator;
  locator.RegisterService<ILifecycleService>(lifecycle);
  locator.RegisterService<FirebaseService>(firebase);
  locator.RegisterService<IPersistenceService>(database);
  locator.RegisterService<ICorePersistenceService>(corePersistence);
  locator.RegisterService<IUserService>(user);
  // Those below wait for the player's consent.
  locator.RegisterService<IGdprService>(gdpr);
  // A service's place relative to the gdpr line decides whether it waits for consent, so a new one
  // that needs consent belongs below it.
  locator.RegisterService<IAttService>(att);
  locator.RegisterService<IAnalyticsService>(analytics);
  locator.RegisterService<IAudioService>(audio);
  locator.RegisterService<INotification>(notification);
  locator.RegisterService<IErrorReportingService>(errorReporting);
  locator.RegisterService<IRateService>(rate);
  locator.RegisterService<ICrmService>(crm);
  locator.RegisterService<ForcedUpdateService>(forcedUpdate);
  // The locator is moved from here, so every registration has to come before this line.
  Start(std::move(locator));
}
