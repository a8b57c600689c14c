// Values that can be changed without a new release. Once Firebase is ready, and after every return
// from the background, they are fetched and activated. The game builds this service but does not
// register it, so it stays idle.
#pragma once

#include <string>

#include "framework/services/service.h"
#include "framework/services/vendors/vendor_sdks.h"

class FirebaseService;
class ILifecycleService;

namespace RemoteConfigConstants {
inline const std::string Environment = "prod_";
inline const std::string Platform = "android_";
inline const std::string Prefix = Environment + Platform;
inline const std::string MinVersionKey = Prefix + "min_version";
inline const std::string DefaultMinVersion = "0.0.0";
inline constexpr TimeSpan ConfigCacheExpiration = TimeSpan::FromTicks(12 * TimeSpan::kTicksPerHour);
}  // namespace RemoteConfigConstants

class RemoteConfigService : public AbstractService {
 public:
  RemoteConfigService(ILifecycleService& lifecycle, FirebaseService& firebaseService)
      : lifecycle(lifecycle), firebaseService(firebaseService) {}

  void OnInit() override;
  void OnDestroy() override;

  // The active values whose keys carry the prefix.
  TextMap GetRemoteConfig() const;
  // The key is taken as it stands.
  std::string GetRemoteConfig(const std::string& key) const { return sdk->GetValue(key); }
  bool IsRemoteConfigActivated() const { return isRemoteConfigActivated; }

  Event<> OnRemoteConfigActivated;

 private:
  void OnFirebaseServiceReady();
  void OnPause(bool paused);
  Routine Refresh();
  Routine CreateDefaultInstance();
  static TextMap PrepareDefaults();
  Routine FetchRemoteConfigAsync();
  Routine ActivateRemoteConfig(SdkTask<void> fetchTask);
  void RemoteConfigActivated(const ConfigInfo& info);

  ILifecycleService& lifecycle;
  FirebaseService& firebaseService;
  std::shared_ptr<IRemoteConfigSdk> sdk = VendorSdks::Current().remoteConfig;
  bool isDefaultsSet = false;
  bool isRemoteConfigActivated = false;
};
