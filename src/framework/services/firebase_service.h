// Checks once that Firebase can run on this device, and tells those who wait for it. Start-up does not.
#pragma once

#include <optional>

#include "framework/services/service.h"
#include "framework/services/vendors/readiness.h"
#include "framework/services/vendors/vendor_sdks.h"

class FirebaseService : public AbstractService {
 public:
  FirebaseService();

  void OnInit() override { Status = ServiceStatus::INITIALIZED; }
  void OnDestroy() override;

  // Raised on the main thread, and never when the check fails.
  Readiness OnReady;

 private:
  Routine CheckDependencies();

  std::shared_ptr<IFirebaseSdk> sdk = VendorSdks::Current().firebase;
  std::optional<FirebaseApp> app;
  RoutineHandle check;
};
