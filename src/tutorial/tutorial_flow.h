// One lesson of the tutorial, as a list of nodes. Each step is shown when one of the events before it
// arrives while all the conditions before it hold, and an event after the last step ends the flow.
// docs/tutorial.md shows how flows are authored.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/event.h"
#include "host/scene/object_template.h"

struct TutorialConditionData;
struct TutorialEventData;

struct TutorialNode {
  virtual ~TutorialNode() = default;
  // Hooks for an authoring tool.
  virtual void Created() {}
  virtual void Removed() {}

  std::string id;
};

struct TutorialEventNode : TutorialNode {
  std::shared_ptr<TutorialEventData> data;
};

struct TutorialConditionNode : TutorialNode {
  std::shared_ptr<TutorialConditionData> data;
};

struct TutorialStepNode : TutorialNode {
  // Where the overlays are kept.
  static constexpr std::string_view PrefabAssetPath = "Prefabs/UI/Tutorial";

  ObjectTemplate overlay;
  bool isCheckpoint = false;
};

// Null stands for no step.
struct StepChangedEventArgs {
  const TutorialStepNode* previousStep = nullptr;
  const TutorialStepNode* newStep = nullptr;
};

class TutorialFlow {
 public:
  Event<TutorialFlow&, const StepChangedEventArgs&> StepChanged;

  const std::string& FlowId() const { return flowId; }
  bool IsRunning() const { return isRunning; }
  std::optional<std::string> CurrentStepId() const;
  int NextStepIndex() const { return nextStepIndex; }

  void Reset();
  // Cuts the nodes into steps.
  void Initialize();
  // An event that does not fit, or comes while a condition fails, is lost.
  void SendEvent(const std::string& id, const TutorialEventData& data);
  // False, and no current step, when the index names no step node.
  bool SetStep(int nodeIndex);
  // Advances a running flow without an event.
  void GoToNextStep();
  void LoadCheckpoint(const std::string& stepId);

  std::string flowId;
  std::vector<std::shared_ptr<TutorialNode>> nodes;
  std::vector<std::string> requiredFlows;
  bool oneTime = true;

 private:
  // A step with what leads to it, by index into `nodes`. The last one has no step node.
  struct StepData {
    std::vector<int> eventNodes;
    std::vector<int> conditionNodes;
    int stepNode = -1;
  };

  template <class Node>
  const Node* NodeAt(int index) const;
  void Advance();

  std::vector<StepData> steps;
  bool isRunning = false;
  int nextStepIndex = 0;
  const TutorialStepNode* currentStep = nullptr;
};

// All flows, in the order in which they are offered an event.
struct TutorialFlows {
  struct FlowData {
    // A note for authors: every listed flow is loaded.
    bool enabled = true;
    std::shared_ptr<TutorialFlow> flow;
  };

  // Throws for a missing asset, an unknown event or condition, or a step without an overlay.
  static TutorialFlows Load(std::string_view path);

  std::vector<FlowData> flows;
};
