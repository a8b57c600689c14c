/*
 * Runs the start of the game as a state machine and takes the services down at the end. OnCreate
 * builds the machine and listens to it; its progress moves the splash screen, and its completion
 * closes that screen and raises InitializationCompleted. A state that fails leads to Failed, from
 * which a success goes back into the sequence.
 */
#include "core/init.h"

#include "app/script_functions.h"
#include "app/startup/load_funnel.h"
#include "app/startup/player_data.h"
#include "app/startup/startup_states.h"
#include "core/game_services.h"
#include "core/save/save_service.h"
#include "framework/fsm/fsm_progression.h"
#include "framework/services/app_services.h"
#include "host/host.h"
#include "host/log.h"
#include "ui/kit/splash_screen_view_model.h"

struct Init::Startup {
  Startup();

  FSM<StartupState, StartupStateEvent> machine;
  // Must stay below `machine`, which it is built on: members are made in the order of declaration
  // and destroyed in reverse.
  FSMProgression<StartupState, StartupStateEvent> progression{machine};
};

Init::Startup::Startup() {
  using enum StartupState;
  using enum StartupStateEvent;

  // The order of this array is the order of the start, as the loops below take both the states and
  // their transitions from it.
  const std::pair<StartupState, std::shared_ptr<AbstractStartupState>> sequence[] = {
      {InitializeApp, std::make_shared<InitializeAppStartupState>()},
      {InitializeAppServices, std::make_shared<InitializeAppServicesStartupState>()},
      {InitializeGameServices, std::make_shared<InitializeGameServicesStartupState>()},
      {LoadUIScene, std::make_shared<LoadUISceneStartupState>()},
      {LoadConfigData, std::make_shared<LoadConfigDataStartupState>()},
      {LoadSaveData, std::make_shared<LoadSaveDataStartupState>()},
      {LoadPlayerData, std::make_shared<LoadPlayerDataStartupState>()},
      {StartGame, std::make_shared<StartGameStartupState>()},
  };
  for (const auto& [id, state] : sequence) {
    // The flag is true for InitializeApp alone, which marks it as the first state.
    machine.AddState(id, state, id == InitializeApp);
    progression.RegisterState(id);
  }
  // Left out of the progression, so a failure does not count as a step on the splash screen.
  machine.AddState(Failed, std::make_shared<FailedStartupState>());

  machine.AddAnyTransition(Fail, Failed);
  // A retry that succeeds resumes at InitializeAppServices, so InitializeApp is not run twice.
  machine.AddTransition(Failed, Success, InitializeAppServices);
  // Eight states give seven links: i = 1 joins InitializeApp to InitializeAppServices, and i = 7
  // joins LoadPlayerData to StartGame.
  for (size_t i = 1; i < std::size(sequence); ++i) {
    machine.AddTransition(sequence[i - 1].first, Success, sequence[i].first);
  }
  machine.AddEndTransition(StartGame, Success);
}

void Init::Describe(Description<Init>& d) {
  d.Base<SceneComponent>();
  d.Field("splashScreen", &Init::splashScreen);
}

// Defaulted here, where Startup is a complete type, because the unique pointer to it has to be
// able to delete it.
Init::Init() = default;
Init::~Init() = default;

void Init::OnCreate() {
  GuardStartup([this] {
    RegisterScriptFunctions();
    // Added before the machine starts, as OnCompleted reaches it through Instance().
    Object().AddComponent<AppLoadFunnelEventController>();

    startup = std::make_unique<Startup>();
    startup->machine.OnCompleted.Add(this, [this](auto&) { OnCompleted(); });
    startup->progression.OnProgression.Add(this, [this](auto&, const auto& progress) { OnProgression(progress); });
    // Comes after both handlers are added, so that no event raised during Start is missed.
    startup->machine.Start();
  });
}

void Init::OnProgression(const FSMProgressionEventArgs& progress) {
  splashScreen->SetCurrent(progress.current);
  splashScreen->SetMax(progress.max);
}

void Init::OnCompleted() {
  splashScreen->Close();
  InitializationCompleted.Raise();
  AppLoadFunnelEventController::Instance()->AddStep("InitializationCompleted");
}

void Init::OnDestroy() {
  InitializationCompleted.Clear();
  // The game may close before its services were built, and then there is nothing to save or
  // destroy.
  if (GameServices::IsInitialized()) {
    // A start that failed while the services were being built may lack the save service.
    if (!Application::Failure()) Log::Guard([] { GameServices::Save().SaveBeforeQuit(); });
    Log::Guard(GameServices::Destroy);
  }
  // Goes last, because game services were given app services when they were made.
  AppServices::Destroy();
}
