// The components that a step's overlay is built from: those that act while the step is shown, and those
// that tell the flow that the player has done what it asks.
#pragma once

#include <string>
#include <vector>

#include "host/widgets/image.h"
#include "tutorial/tutorial_panel.h"

class UIRect;

class BlockInput : public SceneComponent, public ITutorialStep {
 public:
  void Enter(const std::string& id) override;
  void Exit() override;
};

// Saves a flow as completed ahead of its end, so that a restart does not repeat it. The flow runs on.
class CompleteTutorialFlow : public SceneComponent, public ITutorialStep {
 public:
  static void Describe(Description<CompleteTutorialFlow>& d);
  void Enter(const std::string& id) override;

 private:
  std::string flowId;
};

// Spotlights pieces of the world by config id or, when it names none, cells.
class HighlightBoard : public SceneComponent, public ITutorialStep {
 public:
  static void Describe(Description<HighlightBoard>& d);
  void Enter(const std::string& id) override;
  void Exit() override;

 private:
  std::vector<std::string> pieceIds;
  std::vector<Vector2Int> tilePositions;
  bool useSortingOrders = false;
};

// Spotlights widgets by the ids of their UIHighlighter. Nothing else takes touches meanwhile.
class HighlightUI : public SceneComponent, public ITutorialStep {
 public:
  struct Data {
    std::string id;
    bool raycast = false;
  };

  static void Describe(Description<HighlightUI>& d);
  void Enter(const std::string& id) override;
  void Exit() override;

 private:
  std::vector<Data> objects;
};
BOOST_DESCRIBE_STRUCT(HighlightUI::Data, (), (id, raycast))

// Scales its object up on screens that are narrower than 9:16.
class ResizeForWorld : public SceneComponent, public ITutorialStep {
 public:
  void Enter(const std::string& id) override;
};

class SetWorldPosition : public SceneComponent, public ITutorialStep {
 public:
  static void Describe(Description<SetWorldPosition>& d);
  void Enter(const std::string& id) override;

 private:
  void Place() { Object().SetPosition(worldPosition); }

  Vector3 worldPosition{};
  int frameDelay = 0;
};

class NextButton : public SceneComponent {
 public:
  static void Describe(Description<NextButton>& d);
  void Clicked();

 private:
  std::string id;
};

// An invisible catcher of touches, with holes over the listed rectangles.
class ClickableArea : public Graphic, public IRaycastFilter {
 public:
  static void Describe(Description<ClickableArea>& d);
  bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const override;

 private:
  std::vector<Ref<UIRect>> rectTransforms;
  int selected = -1;
};

// Sends NextButtonClicked, without an id, on the first frame on which its task is done.
class TutorialTask : public SceneComponent {
 private:
  virtual bool CheckDone() = 0;
  void OnFrame() override;

  bool isEventSend = false;
};

// Done when the hero walks.
class TutorialMoveStep : public TutorialTask {
 private:
  bool CheckDone() override;

  Vector3 pos{-1, -1, 0};
};

// Done when there is ore in the run's bag.
class TutorialCollectStep : public TutorialTask {
 private:
  bool CheckDone() override;
};

// Done when there has been time to read it: for a message to a player whose thumb is busy steering.
class TutorialReadStep : public TutorialTask {
 public:
  static void Describe(Description<TutorialReadStep>& d);

 private:
  bool CheckDone() override;

  float seconds = 0;
};
