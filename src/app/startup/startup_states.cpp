/*
 * Brings the game up step by step: a state does its work in OnEnter and calls Succeed, either at
 * once or from a callback when the work is done. An exception caught by GuardStartup goes to
 * Application::Fail, after which Succeed sends nothing and the sequence stays where it is. States
 * that wait for the services or the scene subscribe before they start the work, and unsubscribe in
 * OnExit before the base class records the funnel step.
 */
#include "app/startup/startup_states.h"

#include <fmt/format.h>

#include "app/startup/load_funnel.h"
#include "base/text.h"
#include "core/config/data_service.h"
#include "core/game.h"
#include "core/game_services.h"
#include "core/save/save_service.h"
#include "core/scenes/scene_service.h"
#include "devtools/console/zarn_console.h"
#include "dungeon/input/input_controller.h"
#include "framework/services/analytics/analytics_settings.h"
#include "framework/services/app_services.h"
#include "framework/services/backend/backend_settings.h"
#include "framework/services/consent/gdpr_service.h"
#include "framework/services/crm/crm_service.h"
#include "framework/services/settings.h"
#include "framework/services/user/user_service.h"
#include "framework/utils/notion.h"
#include "host/host.h"
#include "host/input/input.h"
#include "host/time.h"
#include "tutorial/tutorial_service.h"
#include "ui/popups/settings_popup.h"

namespace {

constexpr int kTargetFrameRate = 60;

void LogAbtests() {
  std::vector<std::string> variants;
  for (const auto& [key, participation] : AppServices::CrmService().GetTests()) {
    Dbg::Log("Abtest Key: {}", key);
    // A participation without a variant is logged above but left out of the list.
    if (key == "br-crm-test" && participation.Variant) variants.push_back(participation.VariantKey().value_or(""));
  }
  Dbg::Log("Variant List: {}", Text::Join(variants, ","));
}

// Every deployment settings file, read before anything else, so that one that cannot be read stops
// the start, rather than a tap in play or the defaults used without a word.
void LoadDeploymentSettings() {
  CoreSettings::Instance();
  BackendSettings::Instance();
  GdprSettings::Instance();
  AnalyticsSettings::Instance();
  SupportSettings::Instance();
  NotionSettings::Instance();
  ZarnConsoleSettings::Instance();
}

}  // namespace

// The error is reported and not thrown on, so the caller carries on after a failed piece of work
// and must check Application::Failure if that matters.
void GuardStartup(const Callback& work) {
  try {
    work();
  } catch (const std::exception& error) {
    Application::Fail(error.what());
  }
}

// On a polymorphic object typeid gives the most derived class, so one implementation serves the
// different states. An override has to call it, or the step is not recorded.
void AbstractStartupState::OnExit() { AppLoadFunnelEventController::Instance()->AddStep(TypeName(typeid(*this))); }

void AbstractStartupState::Succeed() {
  // Sending inside the guard makes an error thrown during the change of state fail the
  // application, even when Succeed was called from a service's callback.
  if (!Application::Failure()) GuardStartup([this] { SendEvent(StartupStateEvent::Success); });
}

void InitializeAppStartupState::OnEnter() {
  Dbg::Log("Game Initialization Started");
  LoadDeploymentSettings();
  Dbg::Log("App Name: {} Bundle ID: {} App Version: {} BuildNumber: {}", Application::ProductName(),
           Application::Identifier(), Application::Version(), CoreSettings::BuildNumber());
  Time::SetTargetFrameRate(kTargetFrameRate);
  Input::SetMultiTouch(false);
  Succeed();
}

void InitializeAppServicesStartupState::OnEnter() {
  // Subscribing comes first, so that an announcement made during Initialize itself is not missed.
  AppServices::OnInitialized.Add(this, &InitializeAppServicesStartupState::OnInitialized);
  AppServices::Initialize();
}

void InitializeAppServicesStartupState::OnExit() {
  // Without this, a later announcement would call Succeed on a state that has already been left.
  AppServices::OnInitialized.RemoveAll(this);
  AbstractStartupState::OnExit();
}

void InitializeGameServicesStartupState::OnEnter() {
  GameServices::OnInitialized.Add(this, &InitializeGameServicesStartupState::OnInitialized);
  GameServices::Initialize();
}

void InitializeGameServicesStartupState::OnExit() {
  GameServices::OnInitialized.RemoveAll(this);
  AbstractStartupState::OnExit();
}

void InitializeGameServicesStartupState::OnInitialized() {
  Succeed();
  Dbg::Log("Initialized Game services");
}

void LoadUISceneStartupState::OnEnter() {
  ISceneService& scenes = GameServices::Scene();
  scenes.OnLoadFailed.Add(this, [](const std::string&, const std::string& why) {
    // The callback has no guard around it, so it reports the failure directly instead of throwing.
    Application::Fail(fmt::format("Cannot load the scene: {}", why));
  });
  scenes.LoadScene(
      "UI", [this] { Succeed(); }, [this](float progression) { SetCurrentProgression(progression); });
}

void LoadUISceneStartupState::OnExit() {
  GameServices::Scene().OnLoadFailed.RemoveAll(this);
  AbstractStartupState::OnExit();
}

// A new install asks for its tests before the configuration is loaded; an existing one goes
// straight on.
void LoadConfigDataStartupState::OnEnter() {
  if (!AppServices::UserService().IsNewInstall()) {
    LoadConfig();
    return;
  }
  // The game starts whatever the backend answers.
  const Handler<> goOn(this, &LoadConfigDataStartupState::LoadConfig);
  // The generic parameter lets one lambda serve as both the success and the failure callback,
  // whatever each is given.
  const auto onAnswer = [goOn](const auto&) { GuardStartup(goOn); };
  AppServices::CrmService().SyncUsersAbtests(
      onAnswer, onAnswer,
      MakeMap<std::string, Value>({{"is_first_install", true}, {"app_version", Application::Version()}}));
}

void LoadConfigDataStartupState::LoadConfig() {
  LogAbtests();
  const auto onProgress = [this](int fileIndex, int fileCount, float currentFileProgression) {
    // With fileIndex 1, fileCount 4 and half of that file read, this gives (1 + 0.5) / 4 = 0.375.
    SetCurrentProgression((static_cast<float>(fileIndex) + currentFileProgression) / static_cast<float>(fileCount));
  };
  GameServices::Data().ConfigDataLoader().Load(onProgress, [this] {
    Dbg::Log("Config loaded");
    Succeed();
  });
}

void StartGameStartupState::OnEnter() {
  SceneObject& game = SceneObject::Create("_Game");
  // Both components are attached before Success is sent.
  game.AddComponent<Game>();
  game.AddComponent<InputController>();

  Succeed();
  GameServices::Save().SetGameLaunched(true);
  GameServices::Tutorial().InitializePanel();
}
