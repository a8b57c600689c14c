/*
 * Starts a routine that reports the tracking status once and marks the service as initialised.
 */
#include "framework/services/consent/att_service.h"

#include "base/reflect.h"
#include "framework/lifecycle/lifecycle_service.h"
#include "framework/utils/dbg.h"

void AttService::OnInit() {
  Dbg::Log("Initialization of Att Service");
  lifecycle.AttachRoutine(AwaitAuthorization());
}

void AttService::OnDestroy() { Status = ServiceStatus::DESTROYED; }

Routine AttService::AwaitAuthorization() {
  const AttStatus status = GetAuthorizationTrackingStatus();
  Dbg::Log("Request authorization received => {}", EnumName(status));
  // Set before the event is raised, so its handlers already find the service initialised.
  Status = ServiceStatus::INITIALIZED;
  OnAuthorizationTracked.Raise(status);
  // The co_await also makes this function a coroutine, which its Routine result needs.
  co_await Wait::NextFrame();
}
