// The scene component through which the host's callbacks reach the lifecycle service's listeners, and
// on which that service's routines run.
#pragma once

#include "host/scene/scene_object.h"

class LifecycleController : public SceneComponent {
 public:
  // Ends every routine and all dispatch at once; the object itself goes at the end of the frame.
  void ShutDown();

  Event<bool> pauseListeners;
  Event<bool> focusListeners;
  Event<> updateListeners;
  Event<> fixedUpdateListeners;
  Event<> quitListeners;

 private:
  void OnFrame() override { updateListeners.Raise(); }
  void OnStep() override { fixedUpdateListeners.Raise(); }
  void OnApplicationPause(bool paused) override { pauseListeners.Raise(paused); }
  void OnApplicationFocus(bool focused) override { focusListeners.Raise(focused); }
  void OnApplicationQuit() override { quitListeners.Raise(); }
};
