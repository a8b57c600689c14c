/*
 * Adds the tutorial's panel and cue, then the behaviours and steps from which its flows are put
 * together in templates.
 */
#include "app/components/components.h"
#include "host/scene/component_registry.h"
#include "tutorial/step_behaviours.h"
#include "tutorial/tutorial_cue.h"

void RegisterTutorialComponents(ComponentRegistry& registry) {
  registry.Add<TutorialPanel, TutorialCue>();
  registry.Add<BlockInput, CompleteTutorialFlow, HighlightBoard, HighlightUI, ResizeForWorld, SetWorldPosition>();
  registry.Add<NextButton, ClickableArea, TutorialMoveStep, TutorialCollectStep, TutorialReadStep>();
}
