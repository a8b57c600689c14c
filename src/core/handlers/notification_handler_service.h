// Reminds the player of the game: leaving schedules one notification for each notification config,
// and coming back clears them all.
#pragma once

#include "framework/services/service.h"

class ILifecycleService;
class INotification;

class NotificationHandlerService : public AbstractService {
 public:
  NotificationHandlerService(INotification& notifications, ILifecycleService& lifecycle)
      : notifications(notifications), lifecycle(lifecycle) {}

  void OnInit() override;
  void OnDestroy() override { Status = ServiceStatus::DESTROYED; }

  void OnPause(bool paused);
  void OnAppQuit() { OnPause(true); }
  void SetTimedNotifications();
  void SetNotifications() { SetTimedNotifications(); }

 private:
  void ClearNotifications();

  INotification& notifications;
  ILifecycleService& lifecycle;
};
