/*
 * Routes tutorial events into flows and turns the step changes that come back into saved progress,
 * analytics and panel updates. An event goes to the current flow if there is one, otherwise to the
 * loaded flows in turn until one of them starts. Flows report through StepChanged, which
 * OnStepChanged handles. OnInit has to come first, as it loads the progress and the flows, and
 * InitializePanel has to run before a flow starts, or its steps are recorded but not shown.
 */
#include "tutorial/tutorial_service.h"

#include <algorithm>
#include "framework/utils/console_declarations.h"

#include "core/game_services.h"
#include "framework/utils/dbg.h"
#include "host/preferences.h"
#include "host/scene/scene.h"
#include "tutorial/tutorial_events.h"
#include "tutorial/tutorial_panel.h"

namespace {

constexpr char kDisabledPreference[] = "tutorial_disabled";

}  // namespace

TutorialService::TutorialService(std::unique_ptr<ITutorialPersistency> persistency,
                                 std::unique_ptr<ITutorialAnalytics> analytics)
    : persistency(std::move(persistency)), analytics(std::move(analytics)) {}

// The saved data is read before LoadFlows, which uses it to leave out finished one-time flows.
void TutorialService::OnInit() {
  isEnabled = Preferences::GetInt(kDisabledPreference) != 1;
  data = persistency->Load();
  TutorialEventDispatcher::AddAnyEventListener({this, &TutorialService::SendEvent});
  LoadFlows();
  Status = ServiceStatus::INITIALIZED;
}

void TutorialService::OnDestroy() {
  TutorialEventDispatcher::RemoveAnyEventListener({this, &TutorialService::SendEvent});
  for (const auto& flow : activeFlows) flow->StepChanged.Remove(this, &TutorialService::OnStepChanged);
  Status = ServiceStatus::DESTROYED;
}

// A one-time flow that is already completed is left out, while a repeatable one is loaded again.
// The service subscribes after Reset and Initialize, so nothing they raise reaches OnStepChanged.
void TutorialService::LoadFlows() {
  activeFlows.clear();
  for (const auto& [enabled, flow] : TutorialFlows::Load("Tutorial/TutorialFlows").flows) {
    if (flow->oneTime && IsFlowCompleted(flow->FlowId())) continue;

    flow->Reset();
    flow->Initialize();
    flow->StepChanged.Add(this, &TutorialService::OnStepChanged);
    activeFlows.push_back(flow);
  }
}

void TutorialService::InitializePanel() {
  const Ref<SceneObject> canvas = Scene::Current().FindWithTag("TutorialCanvas");
  if (!canvas) return Dbg::LogError("Couldn't find scene object with 'TutorialCanvas' tag!");

  tutorialPanel = canvas->GetOrAddComponent<TutorialPanel>();
}

void TutorialService::SendEvent(const std::string& id, const TutorialEventData& eventData) {
  if (!isEnabled) return;

  // The local copy keeps the flow alive if a handler clears currentFlow during the call.
  if (const auto flow = currentFlow) {
    // One that was skipped to its end would take its first event as a new start.
    if (flow->IsRunning()) flow->SendEvent(id, eventData);
    // A step handler may have switched the tutorial off, which sets currentFlow to null. Comparing
    // with the copy keeps EndCurrentFlow from dereferencing that null.
    if (flow == currentFlow && !flow->IsRunning()) EndCurrentFlow();
    return;
  }

  for (const auto& flow : activeFlows) {
    // A flow without required flows passes, since all_of is true for an empty list.
    if (!std::ranges::all_of(flow->requiredFlows, std::bind_front(&TutorialService::IsFlowCompleted, this))) continue;

    flow->SendEvent(id, eventData);
    // The first flow that runs takes the event, and the flows after it don't see it.
    if (flow->IsRunning()) return StartFlow(flow);
  }
}

void TutorialService::StartFlow(const std::shared_ptr<TutorialFlow>& flow) {
  currentFlow = flow;
  FlowStarted({flow->FlowId()});
}

// The flow is still the current one while it is recorded, and no longer once its end is announced.
void TutorialService::EndCurrentFlow() {
  // This copy is needed because the erase and the reset below drop the service's own references,
  // and the id is still read for FlowEnded.
  const std::shared_ptr<TutorialFlow> flow = currentFlow;
  SetFlowCompleted(flow->FlowId());
  if (flow->oneTime) {
    flow->StepChanged.Remove(this, &TutorialService::OnStepChanged);
    std::erase(activeFlows, flow);
  }
  currentFlow = nullptr;
  FlowEnded({flow->FlowId()});
}

// A null previousStep has nothing to record, and a null newStep clears the panel. For the index,
// going from step 0 to step 1 leaves NextStepIndex at 2, and 2 - 2 reports step 0. Analytics hears
// of a repeated step again, though it is saved once.
void TutorialService::OnStepChanged(TutorialFlow& flow, const StepChangedEventArgs& change) {
  if (change.previousStep) {
    // The flow already awaits the step after the new one.
    analytics->SendTutorialStepEvent(flow.FlowId(), change.previousStep->id, flow.NextStepIndex() - 2);
    SetStepCompleted(change.previousStep->id);
  }
  if (change.newStep && change.newStep->isCheckpoint) SetCheckpoint(flow.FlowId(), change.newStep->id);

  if (tutorialPanel) {
    tutorialPanel->ShowStep(change.newStep);
  } else {
    Dbg::LogError("Tutorial started before tutorial panel initialization!");
  }
  StepChanged(change);
}

bool TutorialService::IsFlowCompleted(const std::string& id) const { return Contains(data.completedFlows, id); }

bool TutorialService::IsStepCompleted(const std::string& id) const { return Contains(data.completedSteps, id); }

void TutorialService::SetFlowCompleted(const std::string& flowId) {
  Dbg::Log("Tutorial Flow Completed: {}", LogColor::YELLOW, flowId);
  if (IsFlowCompleted(flowId)) return;

  data.completedFlows.push_back(flowId);
  persistency->Save(data);
}

void TutorialService::SetStepCompleted(const std::string& stepId) {
  Dbg::Log("Tutorial Step Completed: {}", LogColor::YELLOW, stepId);
  if (IsStepCompleted(stepId)) return;

  data.completedSteps.push_back(stepId);
  persistency->Save(data);
}

void TutorialService::SetCheckpoint(const std::string& flowId, const std::string& stepId) {
  data.checkpoint = {flowId, stepId};
  persistency->Save(data);
}

void TutorialService::SetEnabled(bool enabled) {
  if (!enabled) {
    // currentFlow is emptied before Reset, so handlers that run during it already find no active
    // tutorial. FlowEnded is not raised.
    if (const auto flow = std::exchange(currentFlow, nullptr)) {
      flow->Reset();
      flow->Initialize();  // So that it can start again when the tutorial is switched back on.
    }
    if (tutorialPanel) tutorialPanel->ShowStep(nullptr);
  }
  isEnabled = enabled;
}

std::optional<std::string> TutorialService::CurrentFlowId() const {
  return currentFlow ? std::optional(currentFlow->FlowId()) : std::nullopt;
}

std::optional<std::string> TutorialService::CurrentStepId() const {
  return currentFlow ? currentFlow->CurrentStepId() : std::nullopt;
}

void TutorialService::GoToNextStep() {
  if (currentFlow) currentFlow->GoToNextStep();
}

void TutorialService::LoadCheckpoint() {
  // The checkpoint is copied because entering a checkpoint step overwrites data.checkpoint. With
  // no saved flow id the comparison below matches no flow, and nothing happens.
  const auto [flowId, stepId] = data.checkpoint;
  for (const auto& flow : activeFlows) {
    if (flow->FlowId() != flowId) continue;

    flow->LoadCheckpoint(stepId.value_or(""));
    if (flow->IsRunning()) StartFlow(flow);
    return;
  }
}

ConsoleTypeDeclarations TutorialService::ConsoleDeclarations() {
  return {
      .name = "TutorialService",
      .operations = {
          ConsoleOperation::Of("DisableTutorial", &TutorialService::DisableTutorial).Command("disable_tutorial"),
          ConsoleOperation::Of("NextTutorialStep", &TutorialService::NextTutorialStep).Command("next_tutorial_step")}};
}

void TutorialService::NextTutorialStep() { GameServices::Tutorial().GoToNextStep(); }

// SetEnabled acts on the running service alone. The preference is what OnInit reads at the next
// start.
void TutorialService::DisableTutorial() {
  GameServices::Tutorial().SetEnabled(false);
  Preferences::SetInt(kDisabledPreference, 1);
}
