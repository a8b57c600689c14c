// The root of the tutorial's overlays, on the object tagged "TutorialCanvas". It shows one step at a time.
#pragma once

#include <string>
#include <vector>

#include "host/scene/scene_object.h"

struct TutorialStepNode;

// A component of an overlay that acts while its step is shown. Exit always comes before the next step's Enter.
class ITutorialStep {
 public:
  virtual void Enter(const std::string& id) = 0;
  virtual void Exit() {}

 protected:
  ~ITutorialStep() = default;
};

// The step components that are active at and below an object.
class TutorialStepObjects {
 public:
  void Enter(const SceneObject& root, const std::string& stepId);
  void Exit();

 private:
  std::vector<Ref<ITutorialStep>> entered;
};

class TutorialPanel : public SceneComponent {
 public:
  // Null only clears.
  void ShowStep(const TutorialStepNode* step);
  const TutorialStepNode* CurrentStep() const { return currentStep; }

 private:
  const TutorialStepNode* currentStep = nullptr;
  Ref<SceneObject> overlay;
  TutorialStepObjects stepObjects;
};
