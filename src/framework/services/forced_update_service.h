// Announces that the application is older than the remote configuration allows.
#pragma once

#include <compare>
#include <string>
#include <string_view>
#include <vector>

#include "base/event.h"
#include "framework/services/service.h"

class RemoteConfigService;

// Two to four numbers joined by dots. A missing one counts below 0, so 1.2 is older than 1.2.0.
class DottedVersion {
 public:
  // Throws std::invalid_argument.
  static DottedVersion FromText(std::string_view text);
  std::string ToText() const;

  auto operator<=>(const DottedVersion&) const = default;

 private:
  std::vector<int> components;
};

class ForcedUpdateService : public AbstractService {
 public:
  explicit ForcedUpdateService(RemoteConfigService& remoteConfig) : remoteConfig(remoteConfig) {}

  void OnInit() override;
  void OnDestroy() override;

  void CheckForcedUpdate();

  // With the minimum version.
  Event<const DottedVersion&> OnForceToUpdate;

 private:
  RemoteConfigService& remoteConfig;
};
