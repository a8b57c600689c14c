// The adapters that take the hub's events to the vendors, each in the form that its vendor wants.
#pragma once

#include "base/event.h"
#include "framework/services/analytics/analytics.h"
#include "framework/services/vendors/readiness.h"
#include "framework/services/vendors/vendor_sdks.h"

// Each vendor's adapter holds one SDK, taken from VendorSdks::Current() when the adapter is built.
// The hub first calls Initialize on all of them, then passes on custom events with the app and
// game payloads if the adapter's mask covers the event's type. MMP events reach them without a
// look at the mask. The shared base answers these calls with empty bodies, so a vendor's class
// overrides just what it has a use for.
class AppsflyerCallbackReceiver;
class FirebaseService;
class IAttService;
class ICorePersistenceService;

class AbstractAnalyticsAdapter : public IAnalyticsAdapter, public Tracked {
 public:
  // The mask is fixed here for the adapter's lifetime. The hub compares it with the type of each
  // custom event.
  explicit AbstractAnalyticsAdapter(AnalyticsEventType supportedEventTypes)
      : supportedEventTypes(supportedEventTypes) {}

  void Initialize(IAnalyticsService&) override {}
  void TrackCustomEvent(const std::string&, const EventData&, const AnalyticsPayload&,
                        const AnalyticsPayload&) override {}
  // The hub sends MMP events to all adapters, so this empty body is what keeps an adapter out of
  // them. The Facebook and engine adapters rely on it.
  void TrackMMPEvent(const std::string&) override {}
  AnalyticsEventType GetSupportedEventTypes() const override { return supportedEventTypes; }

 private:
  AnalyticsEventType supportedEventTypes;
};

// Attribution, deep links and invite links.
class AppsflyerAnalyticsAdapter : public AbstractAnalyticsAdapter {
 public:
  AppsflyerAnalyticsAdapter(ICorePersistenceService& corePersistence, AnalyticsEventType supportedEventTypes)
      : AbstractAnalyticsAdapter(supportedEventTypes), corePersistence(corePersistence) {}

  void Initialize(IAnalyticsService& analyticsService) override;
  // The hub passes the app payload as eventPayloadData and the game payload as payloadData. Both
  // have the same type, so swapping them would still compile.
  void TrackCustomEvent(const std::string& eventName, const EventData& eventData,
                        const AnalyticsPayload& eventPayloadData, const AnalyticsPayload& payloadData) override;
  void TrackMMPEvent(const std::string& eventName) override;

  // Null before Initialize.
  Ref<AppsflyerCallbackReceiver> GetCallbackReceiver() const { return callbackReceiver; }

 private:
  // Held by reference, so the service must outlive the adapter.
  ICorePersistenceService& corePersistence;
  std::shared_ptr<IAppsFlyerSdk> sdk = VendorSdks::Current().appsFlyer;
  Ref<AppsflyerCallbackReceiver> callbackReceiver;
};

class ByteBrewAdapter : public AbstractAnalyticsAdapter {
 public:
  using AbstractAnalyticsAdapter::AbstractAnalyticsAdapter;

  void Initialize(IAnalyticsService&) override { sdk->InitializeByteBrew(); }
  void TrackCustomEvent(const std::string& eventName, const EventData& eventData,
                        const AnalyticsPayload& eventPayloadData, const AnalyticsPayload& payloadData) override;
  // An MMP event is just a name, so it goes out as a custom event with no parameters.
  void TrackMMPEvent(const std::string& eventName) override { sdk->NewCustomEvent(eventName, {}); }

 private:
  std::shared_ptr<IByteBrewSdk> sdk = VendorSdks::Current().byteBrew;
};

// Reports that the app was opened, and no events.
class FacebookSDKAdapter : public AbstractAnalyticsAdapter {
 public:
  FacebookSDKAdapter(IAttService& attService, AnalyticsEventType supportedEventTypes)
      : AbstractAnalyticsAdapter(supportedEventTypes), attService(attService) {}

  void Initialize(IAnalyticsService&) override;

  Readiness OnFacebookInitialized;

 private:
  Routine InitializeSdk();

  IAttService& attService;
  std::shared_ptr<IFacebookSdk> sdk = VendorSdks::Current().facebook;
};

// Starts the engine maker's online services, and reports no events.
class EngineAnalyticsAdapter : public AbstractAnalyticsAdapter {
 public:
  using AbstractAnalyticsAdapter::AbstractAnalyticsAdapter;

  void Initialize(IAnalyticsService&) override;

  Event<> OnInitialized;

 private:
  Routine InitializeServices();

  std::shared_ptr<IEngineServicesSdk> sdk = VendorSdks::Current().engineServices;
};

namespace GoogleAnalyticsConstants {
// Must stay above the two names below, which are built from it as the program starts: "zarn_ga" +
// "_adapter_ready" gives "zarn_ga_adapter_ready".
inline const std::string Prefix = "zarn_ga";
inline const std::string AdapterReadyEventName = Prefix + "_adapter_ready";
inline const std::string FirebaseReadyEventName = Prefix + "_firebase_ready";
}  // namespace GoogleAnalyticsConstants

// Keeps typed parameters. Events are dropped, not queued, until Firebase is ready.
class GoogleAnalyticsAdapter : public AbstractAnalyticsAdapter {
 public:
  GoogleAnalyticsAdapter(FirebaseService& firebaseService, AnalyticsEventType supportedEventTypes);

  void Initialize(IAnalyticsService&) override;
  void TrackCustomEvent(const std::string& eventName, const EventData& eventData,
                        const AnalyticsPayload& eventPayloadData, const AnalyticsPayload& payloadData) override;
  void TrackMMPEvent(const std::string& eventName) override { LogEvent(eventName); }

 private:
  void OnFirebaseReady();
  // The default empty list serves TrackMMPEvent, which has a name and nothing else to send.
  void LogEvent(const std::string& eventName, const std::vector<FirebaseParameter>& parameters = {});

  std::shared_ptr<IFirebaseSdk> sdk = VendorSdks::Current().firebase;
  bool isFirebaseReady = false;
};
