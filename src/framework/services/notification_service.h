// Local notifications: three channels, a switch kept in the core-persistence record, and scheduling,
// cancelling and dismissing through the platform's manager.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/date_time.h"
#include "base/lifetime.h"
#include "framework/services/service.h"

class ICorePersistenceService;
class INotificationManager;
class SceneObject;

namespace NotificationServiceConstants {
inline constexpr const char* ChannelId = "default";
inline constexpr const char* NewsChannelId = "news";
inline constexpr const char* ReminderChannelId = "reminder";
}  // namespace NotificationServiceConstants

class INotification : public virtual IService {
 public:
  // Does nothing while the switch is off. No channel means the reminders; `reschedule` is not applied.
  virtual void SendNotification(const std::string& title, const std::string& body, DateTime deliveryTime,
                                std::optional<int> badgeNumber, bool reschedule, const std::string& channelId,
                                const std::string& smallIcon, const std::string& largeIcon) = 0;
  // Those that are scheduled.
  virtual void CancelAllNotifications() = 0;
  // Those that are already shown.
  virtual void DismissAllNotifications() = 0;
  virtual void EnableNotifications(bool enabled) = 0;
  virtual bool isNotificationsEnable() const = 0;
  virtual INotificationManager& GetNotificationManager() const = 0;
};

class NotificationService : public AbstractService, public INotification {
 public:
  static constexpr const char* PERSISTENCY__NOTIFICATIONS_ENABLED = "is_notifications_enabled";

  explicit NotificationService(ICorePersistenceService& corePersistence);

  void OnInit() override;
  void OnDestroy() override;

  void SendNotification(const std::string& title, const std::string& body, DateTime deliveryTime,
                        std::optional<int> badgeNumber, bool reschedule, const std::string& channelId,
                        const std::string& smallIcon, const std::string& largeIcon) override;
  void CancelAllNotifications() override;
  void DismissAllNotifications() override;
  void EnableNotifications(bool enabled) override;
  bool isNotificationsEnable() const override { return isNotificationsEnabled; }
  INotificationManager& GetNotificationManager() const override { return *manager; }

 private:
  ICorePersistenceService& corePersistence;
  std::shared_ptr<INotificationManager> manager;
  Ref<SceneObject> managerObject;
  bool isNotificationsEnabled = true;
};
