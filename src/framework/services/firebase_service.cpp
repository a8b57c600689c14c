/*
 * Starts the dependency check on construction and announces readiness if the answer is Available;
 * OnDestroy stops a check that is still under way.
 */
#include "framework/services/firebase_service.h"

#include "framework/utils/dbg.h"

FirebaseService::FirebaseService() { check = CheckDependencies().Start(Lifetime::Of(this)); }

void FirebaseService::OnDestroy() {
  check.Stop();
  Status = ServiceStatus::DESTROYED;
}

Routine FirebaseService::CheckDependencies() {
  const SdkTask<DependencyStatus> answer = sdk->CheckAndFixDependencies();
  co_await Wait::NextFrame();  // Those who wait for readiness are still being built.
  co_await Completion(answer);

  if (answer.get() != DependencyStatus::Available) {
    Dbg::LogError("Could not resolve all Firebase dependencies: {}", EnumName(answer.get()));
    co_return;
  }
  // Set before the announcement, so the app exists by the time the listeners run.
  app = sdk->DefaultApp();
  Dbg::Log("Firebase is ready to use");
  OnReady.Announce();
}
