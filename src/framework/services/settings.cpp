/*
 * Ties the names used in the JSON settings to the members they fill, and reads the build number
 * through the shared instance.
 */
#include "framework/services/settings.h"

void ZarnSettingsObject::Describe(Description<ZarnSettingsObject>& d) {
  d.Field("priority", &ZarnSettingsObject::priority);
}

void CoreSettings::Describe(Description<CoreSettings>& d) {
  // Takes in the inherited "priority" field too, although Priority() answers -1 here whatever it
  // holds.
  d.Base<ZarnSettingsObject>();
  d.Field("bundle_id", &CoreSettings::bundleId);
  d.Field("ios_app_id", &CoreSettings::iosAppId);
  d.Field("sha1", &CoreSettings::sha1);
  d.Field("sha256", &CoreSettings::sha256);
  d.Field("buildNumber", &CoreSettings::buildNumber);
  d.Field("branch", &CoreSettings::branch);
}

std::string CoreSettings::BuildNumber() {
  const CoreSettings* settings = Instance();
  return settings ? settings->buildNumber : "";
}
