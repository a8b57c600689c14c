/*
 * Replaces the overlay of one step with that of the next, exiting the old components before the
 * new ones are entered.
 */
#include "tutorial/tutorial_panel.h"

#include "tutorial/tutorial_flow.h"

void TutorialStepObjects::Enter(const SceneObject& root, const std::string& stepId) {
  for (ITutorialStep* step : root.GetComponentsInChildren<ITutorialStep>()) {
    entered.emplace_back(step);
    step->Enter(stepId);
  }
}

void TutorialStepObjects::Exit() {
  // The list is emptied before the first Exit runs, so a nested call finds nothing to exit twice.
  for (const Ref<ITutorialStep>& step : std::exchange(entered, {})) {
    if (step) step->Exit();
  }
}

void TutorialPanel::ShowStep(const TutorialStepNode* step) {
  stepObjects.Exit();
  if (const Ref<SceneObject> old = std::exchange(overlay, nullptr)) {
    old->SetActive(false);  // It lasts until the end of the frame, and must not advance the next step.
    old->Destroy();
  }

  currentStep = step;
  if (!step) return;

  overlay = step->overlay.Instantiate(&Object());
  stepObjects.Enter(*overlay, step->id);
}
