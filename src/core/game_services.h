// The registry of the game's own services. Include a service's own header to use it:
//   GameServices::Save().SaveAll();
// A getter throws before Initialize and after Destroy. The list is in app/game_services.cpp.
#pragma once

#include "base/process_state.h"
#include "framework/services/service.h"

class ActionQueueService;
class AnalyticsHandlerService;
class DataService;
class EffectHandlerService;
class ISceneService;
class ITimeService;
class IViewService;
class RateHandlerService;
class SaveService;
class StoreHandlerService;
class TutorialService;
class VFXService;

class GameServices {
 public:
  // Only those who have subscribed when Initialize runs are called.
  static inline ProcessStatic<Event<>> OnInitialized;
  static inline ProcessStatic<Event<>> OnDestroyed;

  // Needs the framework's services.
  static void Initialize();
  static void Destroy();
  // True from the moment Initialize begins.
  static bool IsInitialized();

  static IViewService& View();
  static DataService& Data();
  static ITimeService& Time();
  static ISceneService& Scene();
  static SaveService& Save();
  static ActionQueueService& ActionQueue();
  static StoreHandlerService& StoreHandler();
  static EffectHandlerService& EffectHandler();
  static RateHandlerService& rateHandler();
  static TutorialService& Tutorial();
  static AnalyticsHandlerService& AnalyticsHandler();
  static VFXService& VFX();

  template <class T>
  static T& GetService() {
    return Locator().GetService<T>();
  }

 private:
  static ServiceLocator& Locator();
  static void RegisterServices(ServiceLocator& locator);
};
