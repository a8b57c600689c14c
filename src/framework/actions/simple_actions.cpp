/*
 * Supplies the waits for an action queue: two poll in Update, while the third wraps the given
 * routine in another that awaits it and then completes the action.
 */
#include "framework/actions/simple_actions.h"

#include "framework/lifecycle/lifecycle_service.h"
#include "framework/services/app_services.h"
#include "framework/utils/dbg.h"
#include "host/time.h"

void CallbackAction::Update() {
  if (updateAction()) CompleteAction();
}

void WaitForSecondsAction::Update() {
  // With 0.5 seconds and ticks of 0.2, the remainder goes 0.3, 0.1, -0.1, and the third tick
  // completes.
  seconds -= Time::Delta();
  if (seconds <= 0) CompleteAction();
}

WaitForEnumeratorAction::WaitForEnumeratorAction(Routine enumerator)
    : lifecycle(AppServices::Lifecycle()), enumerator(std::move(enumerator)) {}

void WaitForEnumeratorAction::Start() { lifecycle.AttachRoutine(ActionEnumerator(this)); }

Routine WaitForEnumeratorAction::ActionEnumerator(Ref<WaitForEnumeratorAction> action) {
  Dbg::Log("Start ActionEnumerator");
  // The routine is moved out, so the action can be started only once.
  const RoutineHandle running = action->lifecycle.AttachRoutine(std::move(action->enumerator));
  co_await running;
  Dbg::Log("End ActionEnumerator");
  // The action may have been freed during the wait.
  if (action) action->CompleteAction();
}
