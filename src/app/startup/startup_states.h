// The states that bring the game up behind the splash screen, one after another. A state that is
// ready at once passes on inside its own entry; the others wait, without a time-out, for a callback.
#pragma once

#include <string>

#include "framework/fsm/fsm.h"

enum class StartupState {
  InitializeApp,
  InitializeAppServices,
  InitializeGameServices,
  LoadUIScene,
  LoadConfigData,
  LoadSaveData,
  LoadPlayerData,
  StartGame,
  Failed,
};
BOOST_DESCRIBE_ENUM(StartupState, InitializeApp, InitializeAppServices, InitializeGameServices, LoadUIScene,
                    LoadConfigData, LoadSaveData, LoadPlayerData, StartGame, Failed)

enum class StartupStateEvent { Success, Fail };
BOOST_DESCRIBE_ENUM(StartupStateEvent, Success, Fail)

// Runs a piece of start-up. An error in it fails the application, and nothing is saved afterwards.
void GuardStartup(const Callback& work);

class AbstractStartupState : public FSMState<StartupState, StartupStateEvent> {
 public:
  // Records the load-funnel step that is named after the state's class.
  void OnExit() override;

 protected:
  // Passes on to the next state, unless the application has failed.
  void Succeed();
};

class InitializeAppStartupState : public AbstractStartupState {
 public:
  void OnEnter() override;
};

class InitializeAppServicesStartupState : public AbstractStartupState {
 public:
  void OnEnter() override;
  void OnExit() override;

 private:
  void OnInitialized() { Succeed(); }
};

class InitializeGameServicesStartupState : public AbstractStartupState {
 public:
  void OnEnter() override;
  void OnExit() override;

 private:
  void OnInitialized();
};

class LoadUISceneStartupState : public AbstractStartupState {
 public:
  void OnEnter() override;
  void OnExit() override;
};

class LoadConfigDataStartupState : public AbstractStartupState {
 public:
  void OnEnter() override;

 private:
  void LoadConfig();
};

// The saved record is read by the state after it.
class LoadSaveDataStartupState : public AbstractStartupState {
 public:
  void OnEnter() override { Succeed(); }
};

class StartGameStartupState : public AbstractStartupState {
 public:
  void OnEnter() override;
  void OnExit() override {}
};

// Starts over from the framework's services.
class FailedStartupState : public AbstractStartupState {
 public:
  void OnEnter() override { Succeed(); }
};
