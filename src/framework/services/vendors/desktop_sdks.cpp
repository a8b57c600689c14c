// The desktop's side of every outside service: each call becomes a line in the outbox, with keys left out.
#include "base/process_state.h"
#include "framework/services/vendors/outbox.h"
#include "framework/services/vendors/vendor_sdks.h"
#include "host/device.h"
#include "host/random.h"
#include "host/time.h"

namespace {

// The task is complete before the caller gets it, so waiting on it finds the result at once. The
// promise may go out of scope here because the future keeps the shared state alive.
SdkTask<void> Done() {
  std::promise<void> promise;
  promise.set_value();
  return promise.get_future();
}

// The same for calls that yield a result, which is moved into the task.
template <class T>
SdkTask<T> Done(T value) {
  std::promise<T> promise;
  promise.set_value(std::move(value));
  return promise.get_future();
}

class Recorder {
 protected:
  explicit Recorder(std::string vendor) : vendor(std::move(vendor)) {}

  // Const, so that const methods can record too; a call without arguments passes an empty map.
  void Record(const std::string& call, const OrderedMap<std::string, Value>& arguments = {}) const {
    Outbox::Append(vendor, call, arguments);
  }

 private:
  std::string vendor;
};

class DesktopAppsFlyer : public IAppsFlyerSdk, Recorder {
 public:
  DesktopAppsFlyer() : Recorder("appsflyer") {}

  // The unnamed first argument stays out of the record, and the callbacks are dropped:
  // initialising reports nothing back.
  void initSDK(const std::string&, const std::string& appId, Ref<IAppsFlyerCallbacks>) override {
    Record("initSDK", {{"appId", appId}});
  }
  void startSDK() override { Record("startSDK"); }
  // Derived from the device's identifier instead of drawn at random; reading it leaves no line in
  // the outbox.
  std::string getAppsFlyerId() override { return "desktop-" + Device::UniqueIdentifier(); }
  void sendEvent(const std::string& name, const TextMap& values) override {
    Record("sendEvent", {{"name", name}, {"values", values}});
  }
  void generateUserInviteLink(const TextMap& parameters, Ref<IAppsFlyerCallbacks> callbacks) override {
    Record("generateUserInviteLink", {{"parameters", parameters}});
    // Reports failure before this method returns, so the caller must be ready for its callback
    // during the call itself. Null callbacks are allowed.
    if (callbacks) callbacks->onInviteLinkGeneratedFailure("Invite links are not available on the desktop.");
  }
  void setAppInviteOneLinkID(const std::string& code) override { Record("setAppInviteOneLinkID", {{"code", code}}); }
  void AFLog(const std::string& method, const std::string& text) override {
    Record("AFLog", {{"method", method}, {"text", text}});
  }
};

class DesktopByteBrew : public IByteBrewSdk, Recorder {
 public:
  DesktopByteBrew() : Recorder("bytebrew") {}

  void InitializeByteBrew() override { Record("InitializeByteBrew"); }
  void NewCustomEvent(const std::string& name, const TextMap& values) override {
    Record("NewCustomEvent", {{"name", name}, {"values", values}});
  }
};

class DesktopFacebook : public IFacebookSdk, Recorder {
 public:
  DesktopFacebook() : Recorder("facebook") {}

  bool IsInitialized() const override { return isInitialized; }
  // IsInitialized turns true within the call, before the returned task is looked at.
  SdkTask<void> Init() override {
    Record("Init");
    isInitialized = true;
    return Done();
  }
  void ActivateApp() override { Record("ActivateApp"); }
  void SetAdvertiserTrackingEnabled(bool enabled) override {
    Record("SetAdvertiserTrackingEnabled", {{"enabled", enabled}});
  }
  // There is no login on the desktop, so code that depends on one takes its logged-out path.
  bool IsLoggedIn() const override { return false; }

 private:
  bool isInitialized = false;
};

class DesktopEngineServices : public IEngineServicesSdk, Recorder {
 public:
  DesktopEngineServices() : Recorder("engine") {}

  SdkTask<void> Initialize() override {
    Record("Initialize");
    return Done();
  }
};

class DesktopFirebase : public IFirebaseSdk, Recorder {
 public:
  DesktopFirebase() : Recorder("firebase") {}

  SdkTask<DependencyStatus> CheckAndFixDependencies() override {
    Record("CheckAndFixDependencies");
    // Reports the dependencies as present, so that a caller waiting on this check can go on.
    return Done(DependencyStatus::Available);
  }
  FirebaseApp DefaultApp() override { return {"desktop"}; }
  void LogEvent(const std::string& name, const std::vector<FirebaseParameter>& parameters) override {
    // A list of pairs, since a name may come twice.
    std::vector<std::vector<Value>> pairs;
    // Each value is a variant; the visitor wraps whichever alternative it holds as a Value. Two
    // parameters named "item" with 1 and 2 become [["item", 1], ["item", 2]], where a map would
    // keep just one.
    for (const FirebaseParameter& parameter : parameters) {
      pairs.push_back({parameter.name, std::visit([](const auto& value) { return Value(value); }, parameter.value)});
    }
    Record("LogEvent", {{"name", name}, {"parameters", pairs}});
  }
};

class DesktopCrashlytics : public ICrashlyticsSdk, Recorder {
 public:
  DesktopCrashlytics() : Recorder("crashlytics") {}

  void SetCustomKey(const std::string& key, const std::string& value) override {
    Record("SetCustomKey", {{"key", key}, {"value", value}});
  }
  void Log(const std::string& message) override { Record("Log", {{"message", message}}); }
  void LogException(const std::exception& exception) override {
    // An exception that does not also implement ITracedError gives null here and is recorded with
    // an empty stack trace.
    const auto* traced = dynamic_cast<const ITracedError*>(&exception);
    Record("LogException", {{"message", exception.what()}, {"stackTrace", traced ? traced->StackTrace() : ""}});
  }
};

// With no server behind it, a fetch succeeds and brings nothing, so the defaults stand.
class DesktopRemoteConfig : public IRemoteConfigSdk, Recorder {
 public:
  DesktopRemoteConfig() : Recorder("remoteconfig") {}

  SdkTask<void> SetDefaults(const TextMap& defaults) override {
    Record("SetDefaults", {{"defaults", defaults}});
    // Replaces the whole set and takes effect at once: AllValues and GetValue return the defaults
    // without waiting for Activate. After RemoteConfigService has set its own, that is
    // "prod_android_min_version" with "0.0.0".
    values = defaults;
    return Done();
  }
  SdkTask<void> Fetch(TimeSpan cacheExpiration) override {
    Record("Fetch", {{"cacheExpiration", cacheExpiration}});
    // RemoteConfigService activates only after a status of Success, so this lets its chain run to
    // the end. The expiry is recorded but not applied: every call counts as a new fetch, stamped
    // with the current time.
    info = {LastFetchStatus::Success, Time::UtcNow()};
    return Done();
  }
  ConfigInfo Info() const override { return info; }
  SdkTask<void> Activate() override {
    Record("Activate");
    return Done();
  }
  TextMap AllValues() const override { return values; }
  // An unknown key gives an empty string, not an exception, so a caller cannot tell it from a
  // value that is empty.
  std::string GetValue(const std::string& key) const override { return values.contains(key) ? values.at(key) : ""; }

 private:
  TextMap values;
  ConfigInfo info;
};

class DesktopReviewManager : public IReviewManager, Recorder {
 public:
  DesktopReviewManager() : Recorder("review") {}

  SdkTask<std::optional<ReviewInfo>> RequestReviewFlow() override {
    Record("RequestReviewFlow");
    // A ticket is always granted, so RateService goes on to the launch. Each request draws a new
    // one, which shows up in the outbox only with LaunchReviewFlow.
    return Done(std::optional(ReviewInfo{NewGuid()}));
  }
  SdkTask<void> LaunchReviewFlow(const ReviewInfo& info) override {
    Record("LaunchReviewFlow", {{"ticket", info.ticket}});
    return Done();
  }
};

class DesktopShareSheet : public IShareSheet, Recorder {
 public:
  DesktopShareSheet() : Recorder("share") {}

  // Only the file argument itself is recorded; the file is not opened, so a wrong path goes
  // unnoticed here.
  void Share(const std::string& file, const std::string& subject, const std::string& text) override {
    Record("Share", {{"file", file}, {"subject", subject}, {"text", text}});
  }
};

class DesktopNotifications : public INotificationManager, Recorder {
 public:
  DesktopNotifications() : Recorder("notifications") {}

  void Initialize(const std::vector<NotificationChannel>& channels) override {
    Record("Initialize", {{"channels", channels}});
  }
  // Hands out a blank notification for the caller to fill in, so SendNotification does not stop at
  // its check. Nothing is recorded until ScheduleNotification, whose line carries the finished
  // contents.
  std::optional<LocalNotification> CreateNotification() override { return LocalNotification{}; }
  void ScheduleNotification(const LocalNotification& notification) override {
    Record("ScheduleNotification", {{"notification", notification}});
  }
  // No list of scheduled notifications is kept, so this and dismissing leave a line and change
  // nothing else.
  void CancelAllNotifications() override { Record("CancelAllNotifications"); }
  void DismissAllNotifications() override { Record("DismissAllNotifications"); }
};

}  // namespace

// Every caller gets the same set, so state such as the remote-config values is shared by all who
// hold that SDK.
VendorSdks& VendorSdks::Current() { return ProcessState<VendorSdks>(); }

// The SDKs are built together and held by shared pointers, so a service that copies one keeps it
// alive by itself. The review manager is a factory instead: RateService gets a new one for each
// request.
VendorSdks::VendorSdks()
    : appsFlyer(std::make_shared<DesktopAppsFlyer>()),
      byteBrew(std::make_shared<DesktopByteBrew>()),
      facebook(std::make_shared<DesktopFacebook>()),
      engineServices(std::make_shared<DesktopEngineServices>()),
      firebase(std::make_shared<DesktopFirebase>()),
      crashlytics(std::make_shared<DesktopCrashlytics>()),
      remoteConfig(std::make_shared<DesktopRemoteConfig>()),
      shareSheet(std::make_shared<DesktopShareSheet>()),
      notifications(std::make_shared<DesktopNotifications>()),
      createReviewManager([] { return std::make_shared<DesktopReviewManager>(); }) {}
