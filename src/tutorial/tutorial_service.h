// Runs the tutorial: it offers every tutorial event to the flows, keeps at most one of them running, shows
// that flow's step, and saves what the player has completed. After a restart an unfinished flow begins anew.
#pragma once

#include <boost/describe/class.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/services/service.h"
#include "tutorial/tutorial_flow.h"

struct ConsoleTypeDeclarations;

class TutorialPanel;

// The flows and steps that code asks about.
namespace TutorialIds {
inline constexpr char kIntroduction[] = "introduction";
inline constexpr char kMoveStep[] = "introduction_1";
inline constexpr char kMineStep[] = "introduction_2";
inline constexpr char kOrderComplete[] = "order_complete";
}  // namespace TutorialIds

struct TutorialData {
  struct Checkpoint {
    std::optional<std::string> flowId;
    std::optional<std::string> stepId;
  };

  std::vector<std::string> completedFlows;
  std::vector<std::string> completedSteps;
  Checkpoint checkpoint;
};
BOOST_DESCRIBE_STRUCT(TutorialData::Checkpoint, (), (flowId, stepId))
BOOST_DESCRIBE_STRUCT(TutorialData, (), (completedFlows, completedSteps, checkpoint))

struct FlowEventArgs {
  std::string flowId;
};

class ITutorialPersistency {
 public:
  virtual ~ITutorialPersistency() = default;
  virtual void Save(const TutorialData& data) = 0;
  virtual TutorialData Load() = 0;
};

class ITutorialAnalytics {
 public:
  virtual ~ITutorialAnalytics() = default;
  // The index is the completed step's place in its flow, from 0.
  virtual void SendTutorialStepEvent(const std::string& flowId, const std::string& stepId, int index) = 0;
};

class TutorialService : public AbstractService {
 public:
  Event<const StepChangedEventArgs&> StepChanged;
  Event<const FlowEventArgs&> FlowStarted;
  Event<const FlowEventArgs&> FlowEnded;

  TutorialService(std::unique_ptr<ITutorialPersistency> persistency, std::unique_ptr<ITutorialAnalytics> analytics);

  void OnInit() override;
  void OnDestroy() override;
  // Once the scene "UI" is loaded.
  void InitializePanel();

  void SendEvent(const std::string& id, const TutorialEventData& eventData);

  bool IsFlowCompleted(const std::string& id) const;
  bool IsStepCompleted(const std::string& id) const;
  void SetFlowCompleted(const std::string& flowId);
  void SetStepCompleted(const std::string& stepId);
  void SetCheckpoint(const std::string& flowId, const std::string& stepId);
  const TutorialData& GetTutorialData() const { return data; }

  bool IsEnabled() const { return isEnabled; }
  // Switching off drops the current flow without completing it.
  void SetEnabled(bool enabled);
  bool IsTutorialActive() const { return currentFlow != nullptr; }
  std::optional<std::string> CurrentFlowId() const;
  std::optional<std::string> CurrentStepId() const;

  // A flow that this takes past its last step is completed at the next event.
  void GoToNextStep();
  void LoadCheckpoint();

  // For the developer console. Disabling lasts through later starts.
  static void NextTutorialStep();
  static void DisableTutorial();
  static ConsoleTypeDeclarations ConsoleDeclarations();

 private:
  void LoadFlows();
  void StartFlow(const std::shared_ptr<TutorialFlow>& flow);
  void EndCurrentFlow();
  void OnStepChanged(TutorialFlow& flow, const StepChangedEventArgs& change);

  std::unique_ptr<ITutorialPersistency> persistency;
  std::unique_ptr<ITutorialAnalytics> analytics;
  TutorialData data;
  std::vector<std::shared_ptr<TutorialFlow>> activeFlows;
  std::shared_ptr<TutorialFlow> currentFlow;
  Ref<TutorialPanel> tutorialPanel;
  bool isEnabled = true;
};
