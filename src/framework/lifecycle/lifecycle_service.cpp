/*
 * Creates one scene object whose controller holds the listener events and runs the routines, and
 * forwards calls to it. Removing a listener and OnDestroy tolerate a controller that is gone;
 * adding a listener or attaching a routine needs it alive. Delayed calls are routines too, so they
 * share its lifetime.
 */
#include "framework/lifecycle/lifecycle_service.h"

#include "framework/lifecycle/lifecycle_controller.h"
#include "framework/utils/dbg.h"

namespace {

Routine CallAfterFrames(float frames, Handler<> action) {
  // For 2.5 frames, i takes 0, 1 and 2, which makes three waits; for zero or less the loop is
  // skipped and the action runs at once.
  for (int i = 0; static_cast<float>(i) < frames; ++i) co_await Wait::EndOfFrame();
  action();
}

}  // namespace

LifecycleService::LifecycleService() {
  Dbg::Log("Initialization of Lifecycle Service");
  // Made in the constructor, so listeners and routines can be attached before OnInit.
  controller = SceneObject::Create("Lifecycle").AddComponent<LifecycleController>();
}

void LifecycleService::OnInit() { Status = ServiceStatus::INITIALIZED; }

void LifecycleService::OnDestroy() {
  if (controller) controller->ShutDown();
  Status = ServiceStatus::DESTROYED;
}

void LifecycleService::AddPauseListener(Handler<bool> listener) { controller->pauseListeners.AddUnique(listener); }

void LifecycleService::RemovePauseListener(Handler<bool> listener) {
  // An owner may unsubscribe during its own teardown, after the controller has gone; there is
  // nothing left to remove then.
  if (controller) controller->pauseListeners.Remove(listener);
}

void LifecycleService::AddFocusListener(Handler<bool> listener) { controller->focusListeners.AddUnique(listener); }

void LifecycleService::RemoveFocusListener(Handler<bool> listener) {
  if (controller) controller->focusListeners.Remove(listener);
}

void LifecycleService::AddUpdateListener(Handler<> listener) { controller->updateListeners.AddUnique(listener); }

void LifecycleService::RemoveUpdateListener(Handler<> listener) {
  if (controller) controller->updateListeners.Remove(listener);
}

void LifecycleService::AddFixedUpdateListener(Handler<> listener) {
  controller->fixedUpdateListeners.AddUnique(listener);
}

void LifecycleService::RemoveFixedUpdateListener(Handler<> listener) {
  if (controller) controller->fixedUpdateListeners.Remove(listener);
}

void LifecycleService::AddApplicationQuitListener(Handler<> listener) { controller->quitListeners.AddUnique(listener); }

void LifecycleService::RemoveApplicationQuitListener(Handler<> listener) {
  if (controller) controller->quitListeners.Remove(listener);
}

RoutineHandle LifecycleService::AttachRoutine(Routine routine) { return controller->StartRoutine(std::move(routine)); }

// Works through the handle alone, so it does not need the controller.
void LifecycleService::KillRoutine(const RoutineHandle& routine) { routine.Stop(); }

// The handle is not passed back, so the caller cannot cancel the call with KillRoutine; shutting
// the service down drops it if it is still pending.
void LifecycleService::DelayedCall(float seconds, Handler<> action) {
  AttachRoutine(CallAfter(Wait::Seconds(seconds), std::move(action)));
}

void LifecycleService::DelayedCallByFrame(float frames, Handler<> action) {
  AttachRoutine(CallAfterFrames(frames, std::move(action)));
}
