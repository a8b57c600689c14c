// The outside services, each as the small interface that its adapter needs. A port to a phone puts the
// vendors' own libraries behind them; on the desktop they only write to the outbox.
#pragma once

#include <future>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "base/collections.h"
#include "base/date_time.h"
#include "base/event.h"
#include "base/reflect.h"
#include "host/routine.h"

using TextMap = OrderedMap<std::string, std::string>;

// The outcome of an asynchronous call. The vendor may settle it on any thread.
template <class T>
using SdkTask = std::shared_future<T>;

// Waiting for zero seconds polls without blocking the frame. The task must come from a promise or
// a running call: a default-constructed future has no state to ask, and a deferred one never
// reports ready.
template <class T>
bool IsCompleted(const SdkTask<T>& task) {
  return task.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

// Waits frame by frame, so what follows runs on the main thread. The task's error is raised here.
template <class T>
Routine Completion(SdkTask<T> task) {
  while (!IsCompleted(task)) co_await Wait::NextFrame();
  // A value is dropped here. The caller can still read it from its own copy, since a shared future
  // may be read more than once.
  task.get();
}

enum class DeepLinkStatus { FOUND, NOT_FOUND, ERROR };

// Arguments that nobody fills in report that no link was found.
struct DeepLinkEventArgs {
  DeepLinkStatus status = DeepLinkStatus::NOT_FOUND;
  bool isDeferred = false;
  OrderedMap<std::string, Value> parameters;
};

class IAppsFlyerCallbacks {
 public:
  virtual void onConversionDataSuccess(const std::string& conversionData) = 0;
  virtual void onConversionDataFail(const std::string& error) = 0;
  virtual void onAppOpenAttribution(const std::string& attributionData) = 0;
  virtual void onAppOpenAttributionFailure(const std::string& error) = 0;
  virtual void onInviteLinkGenerated(const std::string& link) = 0;
  virtual void onInviteLinkGeneratedFailure(const std::string& error) = 0;
  // The other results come in pairs of success and failure. This one has no counterpart, so a
  // receiver cannot learn here that the link was not made.
  virtual void onOpenStoreLinkGenerated(const std::string& link) = 0;

 protected:
  // Protected and not virtual, so whoever holds only this interface cannot delete the receiver
  // through it.
  ~IAppsFlyerCallbacks() = default;
};

class IAppsFlyerSdk {
 public:
  virtual ~IAppsFlyerSdk() = default;
  // Comes before startSDK, so that the callbacks are in place when the first results arrive.
  virtual void initSDK(const std::string& devKey, const std::string& appId, Ref<IAppsFlyerCallbacks> callbacks) = 0;
  virtual void startSDK() = 0;
  virtual std::string getAppsFlyerId() = 0;
  // Values are text only, so the caller formats numbers before the call.
  virtual void sendEvent(const std::string& name, const TextMap& values) = 0;
  virtual void generateUserInviteLink(const TextMap& parameters, Ref<IAppsFlyerCallbacks> callbacks) = 0;
  // Invite links are built on this template, so it is set before generateUserInviteLink is called.
  virtual void setAppInviteOneLinkID(const std::string& code) = 0;
  virtual void AFLog(const std::string& method, const std::string& text) = 0;

  Event<const DeepLinkEventArgs&> OnDeepLinkReceived;
};

class IByteBrewSdk {
 public:
  virtual ~IByteBrewSdk() = default;
  virtual void InitializeByteBrew() = 0;
  virtual void NewCustomEvent(const std::string& name, const TextMap& values) = 0;
};

class IFacebookSdk {
 public:
  virtual ~IFacebookSdk() = default;
  virtual bool IsInitialized() const = 0;
  virtual SdkTask<void> Init() = 0;
  virtual void ActivateApp() = 0;
  virtual void SetAdvertiserTrackingEnabled(bool enabled) = 0;
  virtual bool IsLoggedIn() const = 0;
};

// A type of its own, so that a missing consent can be told from other failures. A handler for it
// has to stand before one for std::runtime_error, which would catch it too.
class ConsentCheckException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class IEngineServicesSdk {
 public:
  virtual ~IEngineServicesSdk() = default;
  // May fail with a ConsentCheckException.
  virtual SdkTask<void> Initialize() = 0;
};

// The macro defines the enum and also describes it, so that its names can be listed and turned
// into text by reflection.
BOOST_DEFINE_ENUM_CLASS(DependencyStatus, Available, UnavailableDisabled, UnavailableInvalid, UnavailableMissing,
                        UnavailablePermission, UnavailableUpdateRequired, UnavailableUpdating, UnavailableOther)

struct FirebaseApp {
  std::string name;
};

// The value keeps its kind: an int of 3 is stored as int64_t, a float of 2.5 as double, and a
// string literal as std::string.
struct FirebaseParameter {
  std::string name;
  std::variant<int64_t, double, std::string> value;
};

class IFirebaseSdk {
 public:
  virtual ~IFirebaseSdk() = default;
  // An unusable state arrives as an ordinary value, not as an error. A task that ends without an
  // exception is therefore not enough; the status must be compared with Available.
  virtual SdkTask<DependencyStatus> CheckAndFixDependencies() = 0;
  virtual FirebaseApp DefaultApp() = 0;
  virtual void LogEvent(const std::string& name, const std::vector<FirebaseParameter>& parameters) = 0;
};

// An error that brings its own stack trace to the crash report.
class ITracedError {
 public:
  // Returns a reference, so the trace has to be stored in the error and lives no longer than it
  // does.
  virtual const std::string& StackTrace() const = 0;

 protected:
  ~ITracedError() = default;
};

class ICrashlyticsSdk {
 public:
  virtual ~ICrashlyticsSdk() = default;
  virtual void SetCustomKey(const std::string& key, const std::string& value) = 0;
  virtual void Log(const std::string& message) = 0;
  // Takes the base class by reference. An exception that also derives from ITracedError can be
  // recognised with dynamic_cast, as both bases are polymorphic; a copy made as std::exception
  // would lose that part.
  virtual void LogException(const std::exception& exception) = 0;
};

BOOST_DEFINE_ENUM_CLASS(LastFetchStatus, Success, Failure, Pending)

struct ConfigInfo {
  // Pending until filled in, so an untouched record does not pass for a finished fetch.
  LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
  DateTime fetchTime;
};

class IRemoteConfigSdk {
 public:
  virtual ~IRemoteConfigSdk() = default;
  virtual SdkTask<void> SetDefaults(const TextMap& defaults) = 0;
  // Fetched values are only stored; reads see them after Activate. A cached result younger than
  // the expiration is used instead of a new request, so zero asks the server each time.
  virtual SdkTask<void> Fetch(TimeSpan cacheExpiration) = 0;
  virtual ConfigInfo Info() const = 0;
  virtual SdkTask<void> Activate() = 0;
  virtual TextMap AllValues() const = 0;
  // Empty for an unknown key.
  virtual std::string GetValue(const std::string& key) const = 0;
};

struct ReviewInfo {
  std::string ticket;
};

class IReviewManager {
 public:
  virtual ~IReviewManager() = default;
  // Gives nothing when the store refuses.
  virtual SdkTask<std::optional<ReviewInfo>> RequestReviewFlow() = 0;
  // Needs the info that RequestReviewFlow gave, so that task must have completed with a value
  // first.
  virtual SdkTask<void> LaunchReviewFlow(const ReviewInfo& info) = 0;
};

class IShareSheet {
 public:
  virtual ~IShareSheet() = default;
  virtual void Share(const std::string& file, const std::string& subject, const std::string& text) = 0;
};

// The numbers are set by hand, not by position, so reordering the entries changes none of them. No
// entry has the number 1.
enum class NotificationStyle { None = 0, NoSound = 2, Default = 3, Popup = 4 };
enum class NotificationPrivacy { Secret = -1, Private = 0, Public = 1 };

struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  bool showsBadge = true;
  bool showLights = false;
  bool vibrates = true;
  bool highPriority = false;
  NotificationStyle style = NotificationStyle::Popup;
  NotificationPrivacy privacy = NotificationPrivacy::Public;
  // Unset is distinct from an empty pattern, so a reader has to test for the value before using
  // it.
  std::optional<std::vector<int>> vibrationPattern{};
};
// The members are listed by hand: a field added to the struct but not here stays invisible to
// reflection.
BOOST_DESCRIBE_STRUCT(NotificationChannel, (),
                      (id, name, description, showsBadge, showLights, vibrates, highPriority, style, privacy,
                       vibrationPattern))

struct LocalNotification {
  std::string title;
  std::string body;
  std::string group;  // The channel's id.
  DateTime deliveryTime;
  std::string smallIcon;
  std::string largeIcon;
  // Unset is not the same as 0, which is a number of its own.
  std::optional<int> badgeNumber;
};
BOOST_DESCRIBE_STRUCT(LocalNotification, (), (title, body, group, deliveryTime, smallIcon, largeIcon, badgeNumber))

class INotificationManager {
 public:
  virtual ~INotificationManager() = default;
  // Comes before scheduling, because a notification names its channel by id in `group`.
  virtual void Initialize(const std::vector<NotificationChannel>& channels) = 0;
  // Gives nothing when the platform cannot make one.
  virtual std::optional<LocalNotification> CreateNotification() = 0;
  virtual void ScheduleNotification(const LocalNotification& notification) = 0;
  virtual void CancelAllNotifications() = 0;
  virtual void DismissAllNotifications() = 0;
};

// The implementations in use: the desktop's, unless replaced before the services are built.
struct VendorSdks {
  // Gives a reference that can be changed, which is how an implementation is replaced. A service
  // that has already copied a pointer keeps the old object alive and goes on using it.
  static VendorSdks& Current();
  VendorSdks();

  std::shared_ptr<IAppsFlyerSdk> appsFlyer;
  std::shared_ptr<IByteBrewSdk> byteBrew;
  std::shared_ptr<IFacebookSdk> facebook;
  std::shared_ptr<IEngineServicesSdk> engineServices;
  std::shared_ptr<IFirebaseSdk> firebase;
  std::shared_ptr<ICrashlyticsSdk> crashlytics;
  std::shared_ptr<IRemoteConfigSdk> remoteConfig;
  std::shared_ptr<IShareSheet> shareSheet;
  std::shared_ptr<INotificationManager> notifications;
  // A factory, unlike the members above, so a manager is made when one is asked for. Calling it
  // while it is empty throws std::bad_function_call, so a replacement must set it.
  std::function<std::shared_ptr<IReviewManager>()> createReviewManager;
};
