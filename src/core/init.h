// The entry object's component. Its creation starts the game behind the splash screen, and its
// destruction saves and shuts the services down. It knows every layer, so its body is in app/.
#pragma once

#include <memory>

#include "base/event.h"
#include "base/process_state.h"
#include "host/scene/scene_object.h"

class SplashScreenViewModel;
struct FSMProgressionEventArgs;

class Init : public SceneComponent {
 public:
  // Raised once, when start-up has completed.
  static inline ProcessStatic<Event<>> InitializationCompleted;

  static void Describe(Description<Init>& d);

  Init();
  ~Init() override;

 private:
  struct Startup;

  void OnCreate() override;
  void OnDestroy() override;
  void OnProgression(const FSMProgressionEventArgs& progress);
  void OnCompleted();

  Ref<SplashScreenViewModel> splashScreen;
  std::unique_ptr<Startup> startup;
};
