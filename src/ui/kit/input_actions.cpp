/*
 * Sets a state on the shared blocker module, so blocking outlasts the action that began it.
 */
#include "ui/kit/input_actions.h"

#include "ui/kit/ui_modules.h"

void BlockInputAction::Start() {
  UIManager::GetModule<InputBlockerUIModule>()->SetInputBlocked(true);
  CompleteAction();
}

void UnblockInputAction::Start() {
  UIManager::GetModule<InputBlockerUIModule>()->SetInputBlocked(false);
  CompleteAction();
}
