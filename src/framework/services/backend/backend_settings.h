// Where the backend and the store are. These are deployment settings, empty in the repository.
#pragma once

#include <string>

#include "framework/services/settings.h"

class BackendSettings : public SettingsAsset<BackendSettings> {
 public:
  static constexpr std::string_view path = "ZarnBackendSettings";

  static void Describe(Description<BackendSettings>& d) {
    d.Base<ZarnSettingsObject>();
    d.Field("base_url", &BackendSettings::baseUrl);
    d.SecretField("crm_key", &BackendSettings::crmKey);
    d.Field("store_url", &BackendSettings::storeUrl);
  }

  std::string VisibleName() const override { return "Backend"; }

  std::string baseUrl;  // An HTTPS origin without a trailing slash.
  std::string crmKey;   // Signs requests. Never send or log it.
  std::string storeUrl;
};
