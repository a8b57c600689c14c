/*
 * Pause, focus and quit listeners go first, so deactivating the object finds none.
 */
#include "framework/lifecycle/lifecycle_controller.h"

void LifecycleController::ShutDown() {
  pauseListeners.Clear();
  focusListeners.Clear();
  quitListeners.Clear();
  Object().SetActive(false);
  Object().Destroy();
}
