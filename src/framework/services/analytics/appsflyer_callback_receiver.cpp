/*
 * Starts the AppsFlyer SDK and turns its reports into log lines, stored referrers and events for
 * the game. Init hands the SDK this object for its callbacks and subscribes to deep links, and
 * must run before one arrives. A deep link that was found has its referrer values saved before
 * listeners are told. Invite and store links are logged and raised as events, whereas attribution
 * reports are just logged.
 */
#include "framework/services/analytics/appsflyer_callback_receiver.h"

#include <fmt/format.h>

#include "framework/persistence/core_persistence_service.h"
#include "framework/services/analytics/analytics_settings.h"
#include "framework/utils/dbg.h"

void AppsflyerCallbackReceiver::Init(ICorePersistenceService& corePersistenceService) {
  // Set before the SDK starts, because StoreReferrer writes through it as soon as a deep link with
  // a referrer comes in.
  corePersistence = corePersistenceService;

  const AnalyticsSettings* settings = AnalyticsSettings::Instance();
  // A missing settings asset is treated like an empty key. Either one changes the log line below,
  // and the SDK is still initialised and started.
  const std::string devKey = settings ? settings->appsflyerDevKey : "";
  if (devKey.empty()) {
    Dbg::Log("Appsflyer id is missing", LogColor::RED);
  } else {
    Dbg::Log("The AppsFlyer adapter is initialising.");
  }

  sdk->initSDK(devKey, "", this);
  // Subscribed before startSDK, so that a deep link reported during the start is not missed.
  sdk->OnDeepLinkReceived.Add(this, &AppsflyerCallbackReceiver::OnDeepLink);
  sdk->startSDK();
}

void AppsflyerCallbackReceiver::OnDeepLink(const DeepLinkEventArgs& args) {
  if (args.status == DeepLinkStatus::FOUND) {
    LogDeepLink(args.isDeferred ? "This is a deferred deep link" : "This is a direct deep link");
    StoreReferrer(args, "deep_link_sub1", "referrer_provider_id");
    StoreReferrer(args, "deep_link_sub2", "referrer_zarn_id");
    for (const auto& [key, value] : args.parameters)
      LogDeepLink(fmt::format("key: ${} value: {}", key, value.ToText()));
  } else {
    // Any status other than FOUND and NOT_FOUND is logged as an error.
    LogDeepLink(args.status == DeepLinkStatus::NOT_FOUND ? "Deep link not found" : "Deep link error");
  }
  // Raised for every status, so listeners must check it. By now the referrers are stored and can
  // be read from the record.
  OnDeepLinkReceived.Raise(args);
}

void AppsflyerCallbackReceiver::StoreReferrer(const DeepLinkEventArgs& args, const std::string& parameter,
                                              const std::string& key) {
  const Value* referrer = FindValue(args.parameters, parameter);
  // A link without this parameter leaves the referrer stored by an earlier link in place.
  if (!referrer) return;
  LogDeepLink(fmt::format("{}: {}", key, referrer->ToText()));
  corePersistence->Set(key, *referrer);
}

// Writes to the SDK's log and to the game's own, where a line reads like "OnDeepLink.Deep link not
// found".
void AppsflyerCallbackReceiver::LogDeepLink(const std::string& message) {
  sdk->AFLog("OnDeepLink", message);
  Dbg::Log("OnDeepLink.{}", message);
}

void AppsflyerCallbackReceiver::onConversionDataSuccess(const std::string& conversionData) {
  sdk->AFLog("onConversionDataSuccess", conversionData);
}

void AppsflyerCallbackReceiver::onConversionDataFail(const std::string& error) {
  sdk->AFLog("onConversionDataFail", error);
}

void AppsflyerCallbackReceiver::onAppOpenAttribution(const std::string& attributionData) {
  sdk->AFLog("onAppOpenAttribution", attributionData);
}

void AppsflyerCallbackReceiver::onAppOpenAttributionFailure(const std::string& error) {
  sdk->AFLog("onAppOpenAttributionFailure", error);
}

// The answer to GenerateLink, which names this object as the one to call back.
void AppsflyerCallbackReceiver::onInviteLinkGenerated(const std::string& link) {
  sdk->AFLog("linkGenerated", link);
  OnLinkGenerated.Raise(link);
}

void AppsflyerCallbackReceiver::onInviteLinkGeneratedFailure(const std::string& error) {
  sdk->AFLog("linkFailure", error);
  OnLinkGeneratedFailure.Raise(error);
}

void AppsflyerCallbackReceiver::onOpenStoreLinkGenerated(const std::string& link) {
  sdk->AFLog("openStoreLinkGenerated", link);
  OnStoreLinkGenerated.Raise(link);
}
