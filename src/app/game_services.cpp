// The game's services, in the order in which they start.
#include "core/game_services.h"

#include "app/startup/player_data.h"
#include "core/config/data_service.h"
#include "core/effects/effect_handler_service.h"
#include "core/effects/vfx_service.h"
#include "core/handlers/analytics_handler_service.h"
#include "core/handlers/notification_handler_service.h"
#include "core/handlers/rate_handler_service.h"
#include "core/save/save_service.h"
#include "core/scenes/scene_service.h"
#include "dungeon/views/view_service.h"
#include "framework/actions/action_queue.h"
#include "framework/services/app_services.h"
#include "framework/services/time/time_service.h"
#include "meta/shop/shop_purchases.h"
#include "tutorial/tutorial_adapters.h"

namespace {

// Makes a service and registers it under the key, which is its own class unless named.
template <class Key, class Service = Key, class... Args>
Service& Add(ServiceLocator& locator, Args&&... args) {
  Service& service = MakeService<Service>(std::forward<Args>(args)...);
  // The key decides how the service is found again. Add<ITimeService, TimeService> makes a
  // TimeService but registers it under ITimeService, so an accessor must ask for ITimeService.
  locator.RegisterService<Key>(service);
  return service;
}

}  // namespace

// Needs the app services to be up, since it passes several of them to constructors. The start-up
// sequence in Init therefore has InitializeAppServices before InitializeGameServices.
void GameServices::RegisterServices(ServiceLocator& locator) {
  // The same lifecycle service goes to the time, effect and notification services below.
  ILifecycleService& lifecycle = AppServices::Lifecycle();
  // Shared by the store handler, the analytics handler and the tutorial's analytics adapter.
  IAnalyticsService& analytics = AppServices::Analytics();

  // Registered under its interface, so callers of View() do not depend on the pooled class.
  Add<IViewService, ViewServiceWithPool>(locator);
  Add<DataService>(locator);
  Add<ITimeService, TimeService>(locator, lifecycle);
  Add<ISceneService, SceneService>(locator);
  // ApplyOfflineTime is passed as a function and is not called on this line.
  Add<SaveService>(locator, AppServices::Persistence(), &ApplyOfflineTime);
  Add<ActionQueueService>(locator);
  Add<StoreHandlerService>(locator, analytics);

  Add<EffectHandlerService>(locator, AppServices::Audio(), lifecycle);
  Add<NotificationHandlerService>(locator, AppServices::Notification(), lifecycle);
  Add<AnalyticsHandlerService>(locator, analytics);
  Add<RateHandlerService>(locator, AppServices::Rate());
  // The two adapters are handed over as unique pointers, so they belong to the tutorial service
  // from here on and nothing in this function may keep using them.
  Add<TutorialService>(locator, std::make_unique<TutorialPersistency>(),
                       std::make_unique<TutorialAnalytics>(analytics));
  // This service and NotificationHandlerService have no accessor among those below.
  Add<TutorialManager>(locator);

  Add<VFXService>(locator);
}

// The accessors look a service up by its key on each call and hold nothing themselves. They can be
// used only once RegisterServices has added that key, and the type asked for must be the key given
// to Add, not the class that was made.
IViewService& GameServices::View() { return GetService<IViewService>(); }
DataService& GameServices::Data() { return GetService<DataService>(); }
StoreHandlerService& GameServices::StoreHandler() { return GetService<StoreHandlerService>(); }
ITimeService& GameServices::Time() { return GetService<ITimeService>(); }
ISceneService& GameServices::Scene() { return GetService<ISceneService>(); }
EffectHandlerService& GameServices::EffectHandler() { return GetService<EffectHandlerService>(); }
VFXService& GameServices::VFX() { return GetService<VFXService>(); }
SaveService& GameServices::Save() { return GetService<SaveService>(); }
ActionQueueService& GameServices::ActionQueue() { return GetService<ActionQueueService>(); }
TutorialService& GameServices::Tutorial() { return GetService<TutorialService>(); }
RateHandlerService& GameServices::rateHandler() { return GetService<RateHandlerService>(); }
AnalyticsHandlerService& GameServices::AnalyticsHandler() { return GetService<AnalyticsHandlerService>(); }
