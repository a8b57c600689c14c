/*
 * Compares the app's version with the minimum from the remote config each time that config is
 * activated, and raises an event when the app is older.
 */
#include "framework/services/forced_update_service.h"

#include <fmt/format.h>

#include <stdexcept>

#include "base/text.h"
#include "framework/services/remote_config_service.h"
#include "framework/utils/dbg.h"
#include "host/host.h"

DottedVersion DottedVersion::FromText(std::string_view text) {
  DottedVersion version;
  for (const std::string& piece : Text::Split(text, '.')) {
    // A piece that is no number becomes -1, so the check below refuses it together with negative
    // ones: "1.x" gives 1 and -1. "7" fails for having one component. The size is tested first,
    // since the minimum of an empty list is undefined.
    version.components.push_back(Text::ParseInt(piece).value_or(-1));
  }
  const std::vector<int>& components = version.components;
  if (components.size() < 2 || components.size() > 4 || std::ranges::min(components) < 0) {
    throw std::invalid_argument(fmt::format("\"{}\" is not a version.", text));
  }
  return version;
}

std::string DottedVersion::ToText() const { return fmt::format("{}", fmt::join(components, ".")); }

void ForcedUpdateService::OnInit() {
  remoteConfig.OnRemoteConfigActivated.Add(this, &ForcedUpdateService::CheckForcedUpdate);
  Status = ServiceStatus::INITIALIZED;
}

void ForcedUpdateService::OnDestroy() {
  remoteConfig.OnRemoteConfigActivated.Remove(this, &ForcedUpdateService::CheckForcedUpdate);
  Status = ServiceStatus::DESTROYED;
}

void ForcedUpdateService::CheckForcedUpdate() {
  // A malformed version throws here, before anything is raised.
  const auto minVersion = DottedVersion::FromText(remoteConfig.GetRemoteConfig(RemoteConfigConstants::MinVersionKey));
  const auto appVersion = DottedVersion::FromText(Application::Version());
  Dbg::Log("Forced Update MinVersion: {}, AppVersion: {}", minVersion.ToText(), appVersion.ToText());
  if (appVersion < minVersion) OnForceToUpdate.Raise(minVersion);
}
