/*
 * Passes the host's clock through unchanged.
 */
#include "framework/services/time/time_service.h"

#include "host/time.h"

void TimeService::OnInit() {
  // Set before the event, so that its listeners already find the service ready.
  Status = ServiceStatus::INITIALIZED;
  OnTimeStatusChanged.Raise(TimeStatus::Synced);
}

void TimeService::OnDestroy() { Status = ServiceStatus::DESTROYED; }

DateTime TimeService::Now() const { return Time::LocalNow(); }

DateTime TimeService::UtcNow() const { return Time::UtcNow(); }

float TimeService::DeltaTime() const { return Time::Delta(); }
