/*
 * Hands analytics events to the vendors' SDKs. An event's own data and the values of both payloads
 * are gathered into one list, then shaped for the SDK: texts under unique keys for AppsFlyer and
 * ByteBrew, typed parameters for Firebase. The Facebook and engine adapters start their SDKs in
 * routines that wait for completion and then tell their listeners. The Google adapter sends
 * nothing until FirebaseService reports that it is ready.
 */
#include "framework/services/analytics/analytics_adapters.h"

#include "base/number_format.h"
#include "framework/services/analytics/appsflyer_callback_receiver.h"
#include "framework/services/consent/att_service.h"
#include "framework/services/firebase_service.h"
#include "framework/utils/dbg.h"

namespace {

using Entries = std::vector<std::pair<std::string, Value>>;

// In order of precedence. A key may come more than once.
Entries Gather(const EventData& eventData, const AnalyticsPayload& gamePayload, const AnalyticsPayload& appPayload) {
  Entries entries(eventData.begin(), eventData.end());
  for (const auto& [key, provider] : gamePayload) entries.emplace_back(key, provider());
  for (const auto& [key, provider] : appPayload) entries.emplace_back(key, provider());
  return entries;
}

// Fractions get two decimals, so 2.5 goes out as "2.50"; other values use their own text form.
std::string FlatText(const Value& value) {
  if (const float* number = value.As<float>()) return NumberFormat::Format(*number, "F2");
  if (const double* number = value.As<double>()) return NumberFormat::Format(*number, "F2");
  return value.ToText();
}

TextMap Flatten(const Entries& entries) {
  TextMap texts;
  // The first value of a key stays: with a level of 3 in the event and 5 in a payload, 3 is sent.
  for (const auto& [key, value] : entries) texts.try_emplace(key, FlatText(value));
  return texts;
}

// The match is by exact type: int64_t and double stay numbers, while an int or a float goes as
// text.
FirebaseParameter ToParameter(const std::string& key, const Value& value) {
  if (const int64_t* number = value.As<int64_t>()) return {key, *number};
  if (const double* number = value.As<double>()) return {key, *number};
  return {key, value.ToText()};
}

}  // namespace

void AppsflyerAnalyticsAdapter::Initialize(IAnalyticsService& analyticsService) {
  callbackReceiver = SceneObject::Create("Appsflyer").AddComponent<AppsflyerCallbackReceiver>();
  callbackReceiver->Init(corePersistence);
  // The id is read once, here, and the captured copy serves the later events.
  analyticsService.AddToAppPayload("appsflyer_id", [id = sdk->getAppsFlyerId()] { return id; });
}

void AppsflyerAnalyticsAdapter::TrackCustomEvent(const std::string& eventName, const EventData& eventData,
                                                 const AnalyticsPayload& eventPayloadData,
                                                 const AnalyticsPayload& payloadData) {
  // The app payload arrives before the game payload. The order is turned round here, so that the
  // game payload wins a key that both hold.
  sdk->sendEvent(eventName, Flatten(Gather(eventData, payloadData, eventPayloadData)));
}

void AppsflyerAnalyticsAdapter::TrackMMPEvent(const std::string& eventName) { sdk->sendEvent(eventName, {}); }

void ByteBrewAdapter::TrackCustomEvent(const std::string& eventName, const EventData& eventData,
                                       const AnalyticsPayload& eventPayloadData, const AnalyticsPayload& payloadData) {
  sdk->NewCustomEvent(eventName, Flatten(Gather(eventData, payloadData, eventPayloadData)));
}

void FacebookSDKAdapter::Initialize(IAnalyticsService&) {
  // An SDK that is already up needs no Init, so the routine and its announcement are passed over.
  if (sdk->IsInitialized()) return sdk->ActivateApp();
  InitializeSdk().Start(Lifetime::Of(this));
}

Routine FacebookSDKAdapter::InitializeSdk() {
  co_await Completion(sdk->Init());
  sdk->ActivateApp();
  // The status is read after the wait, not when it began. Any status but AUTHORIZED turns tracking
  // off.
  sdk->SetAdvertiserTrackingEnabled(attService.GetAuthorizationTrackingStatus() == AttStatus::AUTHORIZED);
  Dbg::LogAsync("A Facebook user is logged in: {}", sdk->IsLoggedIn());
  OnFacebookInitialized.Announce();
}

void EngineAnalyticsAdapter::Initialize(IAnalyticsService&) { InitializeServices().Start(Lifetime::Of(this)); }

// Either failure leaves the routine before Raise, so listeners of OnInitialized hear of success
// alone.
Routine EngineAnalyticsAdapter::InitializeServices() {
  Dbg::LogAsync("The engine's online services are initialising.");
  try {
    co_await Completion(sdk->Initialize());
  } catch (const ConsentCheckException& error) {
    Dbg::LogAsync("Consent error: {}", error.what());
    co_return;
  } catch (const std::exception&) {
    co_return;  // The game does not need these services.
  }
  OnInitialized.Raise();
  Dbg::LogAsync("The engine's online services are initialised.");
}

GoogleAnalyticsAdapter::GoogleAnalyticsAdapter(FirebaseService& firebaseService, AnalyticsEventType supportedEventTypes)
    : AbstractAnalyticsAdapter(supportedEventTypes) {
  // Subscribing in the constructor lets the adapter learn of a readiness that comes before
  // Initialize.
  firebaseService.OnReady.Add({this, &GoogleAnalyticsAdapter::OnFirebaseReady});
}

void GoogleAnalyticsAdapter::Initialize(IAnalyticsService&) {
  Dbg::Log("Google Analytics Adapter Ready.", LogColor::AMARANTH);
  LogEvent(GoogleAnalyticsConstants::AdapterReadyEventName);
}

void GoogleAnalyticsAdapter::OnFirebaseReady() {
  // Has to be set before LogEvent below, which would otherwise drop this event.
  isFirebaseReady = true;
  Dbg::Log("Firebase Service Ready.", LogColor::AMARANTH);
  LogEvent(GoogleAnalyticsConstants::FirebaseReadyEventName);
}

void GoogleAnalyticsAdapter::TrackCustomEvent(const std::string& eventName, const EventData& eventData,
                                              const AnalyticsPayload& eventPayloadData,
                                              const AnalyticsPayload& payloadData) {
  std::vector<FirebaseParameter> parameters;
  for (const auto& [key, value] : Gather(eventData, payloadData, eventPayloadData)) {
    // Repeated keys are not merged here; the event's own value comes before those of the payloads.
    parameters.push_back(ToParameter(key, value));
  }
  LogEvent(eventName, parameters);
}

// An event that comes before Firebase is ready is noted in the log and dropped, not queued. That
// includes the one from Initialize.
void GoogleAnalyticsAdapter::LogEvent(const std::string& eventName, const std::vector<FirebaseParameter>& parameters) {
  if (isFirebaseReady) return sdk->LogEvent(eventName, parameters);
  Dbg::Log("Firebase Service is not ready. Cannot send google analytics event. EventName: {}", LogColor::AMARANTH,
           eventName);
}
