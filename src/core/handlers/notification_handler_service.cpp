/*
 * Reschedules the notifications whenever the player leaves. Each pause change first clears what is
 * there; a pause or a quit then sends one for every config that is not too soon, so leaving twice
 * in a row does not double them.
 */
#include "core/handlers/notification_handler_service.h"

#include "core/config/config_manager.h"
#include "ecs/config.h"
#include "framework/lifecycle/lifecycle_service.h"
#include "framework/services/notification_service.h"
#include "framework/utils/random_utils.h"
#include "host/host.h"
#include "host/time.h"

namespace {

constexpr float kTooSoonSeconds = 60;

}  // namespace

void NotificationHandlerService::OnInit() {
  lifecycle.AddPauseListener({this, &NotificationHandlerService::OnPause});
  lifecycle.AddApplicationQuitListener({this, &NotificationHandlerService::OnAppQuit});
  // Removes what an earlier run of the game has left.
  ClearNotifications();
  Status = ServiceStatus::INITIALIZED;
}

void NotificationHandlerService::OnPause(bool paused) {
  ClearNotifications();
  // A start that failed, on a configuration that may lack what these read, promises the player nothing.
  if (paused && !Application::Failure()) SetTimedNotifications();
}

void NotificationHandlerService::SetTimedNotifications() {
  for (ConfigEntity& entity : ConfigManager::GetConfig(ConfigMatcher::NotificationConfig)) {
    const auto& config = entity.notificationConfig();
    const std::string title = RandomUtils::RandomElement(config.titles);
    // A duration of exactly 60 is skipped too; 61 is sent.
    if (config.duration <= kTooSoonSeconds) continue;

    // Counted from the moment of leaving, so a duration of 3600 is due an hour later.
    const DateTime deliveryTime = Time::UtcNow().AddSeconds(config.duration);
    notifications.SendNotification(title, config.body, deliveryTime, std::nullopt, false, "", "icon_0", "icon_1");
  }
}

void NotificationHandlerService::ClearNotifications() {
  notifications.CancelAllNotifications();
  notifications.DismissAllNotifications();
}
