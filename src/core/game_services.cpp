/*
 * Keeps one service locator for the process. Initialize fills it, hands it the subscribers and
 * leaves the rest of the start to a routine of the lifecycle service, so services may still be
 * starting after it returns.
 */
#include "core/game_services.h"

#include <optional>

#include "framework/lifecycle/lifecycle_service.h"
#include "framework/services/app_services.h"

namespace {

struct Registry {
  std::optional<ServiceLocator> serviceLocator;
};

}  // namespace

void GameServices::Initialize() {
  ServiceLocator& locator = ProcessState<Registry>().serviceLocator.emplace();
  RegisterServices(locator);
  locator.OnInitialized = OnInitialized;
  locator.OnDestroyed = OnDestroyed;
  AppServices::Lifecycle().AttachRoutine(FailApplicationOnError(locator.Initialize()));
}

void GameServices::Destroy() {
  if (!IsInitialized()) return;

  // The subscribers are cleared last, so they are still in place while the services shut down.
  Locator().Destroy();
  Locator().OnInitialized.Clear();
  Locator().OnDestroyed.Clear();
}

bool GameServices::IsInitialized() { return ProcessState<Registry>().serviceLocator.has_value(); }

ServiceLocator& GameServices::Locator() {
  return Require(ProcessState<Registry>().serviceLocator, "The registry of game services");
}
