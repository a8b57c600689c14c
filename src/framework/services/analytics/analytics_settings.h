// The keys of the analytics vendors. They are deployment settings, empty in the repository.
#pragma once

#include <string>

#include "framework/services/settings.h"

// Ties the names of the fields in the settings asset to the strings that the analytics code reads,
// with the keys marked as secret fields. Describe is the one place where name and member meet, and
// the two can differ: "appsflyer_id" fills appsflyerDevKey, which the AppsFlyer receiver passes to
// initSDK. Users of the shared instance check it for null first, as the asset may be absent.
class AnalyticsSettings : public SettingsAsset<AnalyticsSettings> {
 public:
  static constexpr std::string_view path = "ZarnAnalyticsSettings";

  static void Describe(Description<AnalyticsSettings>& d) {
    d.Base<ZarnSettingsObject>();
    d.Field("facebook_id", &AnalyticsSettings::facebookId);
    d.SecretField("facebook_client_id", &AnalyticsSettings::facebookClientId);
    d.SecretField("appsflyer_id", &AnalyticsSettings::appsflyerDevKey);
    d.SecretField("ga_ios_game_key", &AnalyticsSettings::gaIosGameKey);
    d.SecretField("ga_ios_secret_key", &AnalyticsSettings::gaIosSecretKey);
    d.SecretField("ga_android_game_key", &AnalyticsSettings::gaAndroidGameKey);
    d.SecretField("ga_android_secret_key", &AnalyticsSettings::gaAndroidSecretKey);
  }

  std::string VisibleName() const override { return "Analytics"; }
  void SetFacebookId(std::string newFacebookId) { facebookId = std::move(newFacebookId); }

  std::string facebookId;
  std::string facebookClientId;
  std::string appsflyerDevKey;
  std::string gaIosGameKey;
  std::string gaIosSecretKey;
  std::string gaAndroidGameKey;
  std::string gaAndroidSecretKey;
};
