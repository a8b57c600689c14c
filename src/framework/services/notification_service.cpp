/*
 * Turns requests from game code into notifications on the platform's manager, gated by a switch
 * that lives both in memory and in persistence. OnInit has to run first: it reads the saved switch
 * and registers the channels that SendNotification later names as groups. Cancelling and
 * dismissing pass straight to the manager and work whatever the switch says.
 */
#include "framework/services/notification_service.h"

#include "framework/persistence/core_persistence_service.h"
#include "framework/services/vendors/vendor_sdks.h"
#include "framework/utils/dbg.h"
#include "host/scene/scene_object.h"

NotificationService::NotificationService(ICorePersistenceService& corePersistence)
    : corePersistence(corePersistence),
      manager(VendorSdks::Current().notifications),
      managerObject(SceneObject::Create("Notification Manager")) {}

void NotificationService::OnInit() {
  // With nothing saved yet the switch is on, so a player has to turn notifications off explicitly.
  isNotificationsEnabled = corePersistence.Get(PERSISTENCY__NOTIFICATIONS_ENABLED, true);
  manager->Initialize({
      {NotificationServiceConstants::ChannelId, "Default Game Channel", "Generic notifications"},
      {NotificationServiceConstants::NewsChannelId, "News Channel", "News feed notifications"},
      {NotificationServiceConstants::ReminderChannelId, "Reminder Channel", "Reminder notifications"},
  });
  Status = ServiceStatus::INITIALIZED;
}

void NotificationService::OnDestroy() {
  // The object is made in the constructor, so there is one to destroy even if OnInit never ran.
  if (managerObject) managerObject->Destroy();
  Status = ServiceStatus::DESTROYED;
}

void NotificationService::SendNotification(const std::string& title, const std::string& body, DateTime deliveryTime,
                                           std::optional<int> badgeNumber, bool, const std::string& channelId,
                                           const std::string& smallIcon, const std::string& largeIcon) {
  if (!isNotificationsEnabled) return;
  Dbg::Log("Set Notification title: {}, body: {}. deliveryTime: {}", LogColor::YELLOW, title, body,
           deliveryTime.ToText());

  std::optional<LocalNotification> notification = manager->CreateNotification();
  // The manager may decline to make a notification; the request is then dropped and the caller is
  // not told.
  if (!notification) return;
  notification->title = title;
  notification->body = body;
  notification->group = channelId.empty() ? NotificationServiceConstants::ReminderChannelId : channelId;
  notification->deliveryTime = deliveryTime;
  notification->smallIcon = smallIcon;
  notification->largeIcon = largeIcon;
  // Without a number the field keeps whatever the manager put there on creation.
  if (badgeNumber) notification->badgeNumber = badgeNumber;
  manager->ScheduleNotification(*notification);
}

void NotificationService::CancelAllNotifications() {
  Dbg::Log("Cancel all notifications!", LogColor::YELLOW);
  manager->CancelAllNotifications();
}

void NotificationService::DismissAllNotifications() {
  Dbg::Log("Dismiss all notifications!", LogColor::YELLOW);
  manager->DismissAllNotifications();
}

// Saves the choice at once, so the next OnInit reads it back. Switching off also cancels what is
// already scheduled, which the check in SendNotification could no longer stop; switching on again
// does not bring those back.
void NotificationService::EnableNotifications(bool enabled) {
  isNotificationsEnabled = enabled;
  corePersistence.Set(PERSISTENCY__NOTIFICATIONS_ENABLED, enabled);
  if (!enabled) CancelAllNotifications();
  Dbg::Log(enabled ? "Enable Notifications" : "Disable Notifications", LogColor::YELLOW);
}
