/*
 * Cuts a flat list of nodes into steps and moves through them as events arrive. Initialize must
 * run once the nodes are filled and before the first event, because SendEvent looks up the steps
 * it makes. Every move forward goes through Advance, whose result decides whether the flow is
 * still running.
 */
#include "tutorial/tutorial_flow.h"

#include <algorithm>

#include "tutorial/tutorial_conditions.h"
#include "tutorial/tutorial_events.h"

template <class Node>
const Node* TutorialFlow::NodeAt(int index) const {
  return index >= 0 && index < std::ssize(nodes) ? dynamic_cast<const Node*>(nodes[index].get()) : nullptr;
}

std::optional<std::string> TutorialFlow::CurrentStepId() const {
  return currentStep ? std::optional(currentStep->id) : std::nullopt;
}

void TutorialFlow::Reset() {
  isRunning = false;
  nextStepIndex = 0;
  currentStep = nullptr;
  steps.clear();
}

void TutorialFlow::Initialize() {
  // The nodes event, step, event give two entries, the second with a stepNode of -1, which ends
  // the flow. Entries are appended, so a repeat needs Reset first.
  steps.emplace_back();
  for (int i = 0; i < std::ssize(nodes); ++i) {
    if (NodeAt<TutorialEventNode>(i)) steps.back().eventNodes.push_back(i);
    if (NodeAt<TutorialConditionNode>(i)) steps.back().conditionNodes.push_back(i);
    if (NodeAt<TutorialStepNode>(i)) {
      steps.back().stepNode = i;
      steps.emplace_back();
    }
  }
}

void TutorialFlow::SendEvent(const std::string& id, const TutorialEventData& data) {
  // After the end the index is one past the last entry, where at() would throw; going back to 0
  // lets the flow start again.
  if (!isRunning) nextStepIndex = 0;

  const auto isAwaited = [&](int index) {
    const TutorialEventNode& node = *NodeAt<TutorialEventNode>(index);
    return node.id == id && node.data->DataEqual(data);
  };
  const auto holds = [this](int index) { return NodeAt<TutorialConditionNode>(index)->data->IsConditionMet(); };

  const StepData& next = steps.at(nextStepIndex);
  // One awaited event is enough, but every condition must hold. An entry without conditions passes
  // that half.
  if (std::ranges::any_of(next.eventNodes, isAwaited) && std::ranges::all_of(next.conditionNodes, holds)) Advance();
}

bool TutorialFlow::SetStep(int nodeIndex) {
  const TutorialStepNode* previous = currentStep;
  if (const TutorialStepNode* step = NodeAt<TutorialStepNode>(nodeIndex)) {
    currentStep = step;
    StepChanged(*this, {.previousStep = previous, .newStep = step});
    return true;
  }

  // The end is announced while the last step is still the current one.
  StepChanged(*this, {.previousStep = previous, .newStep = nullptr});
  currentStep = nullptr;
  return false;
}

void TutorialFlow::GoToNextStep() {
  if (isRunning) Advance();
}

// Shows the named step itself, not the one after it. An unknown id changes nothing.
void TutorialFlow::LoadCheckpoint(const std::string& stepId) {
  for (int i = 0; i < std::ssize(steps); ++i) {
    const TutorialStepNode* step = NodeAt<TutorialStepNode>(steps[i].stepNode);
    if (!step || step->id != stepId) continue;

    nextStepIndex = i;
    return Advance();
  }
}

// The index has moved on before StepChanged fires, but isRunning changes only after its listeners
// return.
void TutorialFlow::Advance() { isRunning = SetStep(steps.at(nextStepIndex++).stepNode); }
