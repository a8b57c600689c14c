// Shows a part of an overlay only while the player can do what it asks. A step outlasts deaths, popups and
// changes of page, so whatever speaks or blocks belongs in the content of a cue. The content is authored
// inactive; the cue enters and exits the step components in it as it comes and goes.
#pragma once

#include <optional>
#include <string>

#include "tutorial/tutorial_conditions.h"
#include "tutorial/tutorial_panel.h"

class TutorialCue : public SceneComponent, public ITutorialStep {
 public:
  enum class Place { Home, Run };
  BOOST_DESCRIBE_NESTED_ENUM(Place, Home, Run)

  static void Describe(Description<TutorialCue>& d);

  void Enter(const std::string& id) override { stepId = id; }
  void Exit() override { SetShown(false); }

 private:
  void OnLateFrame() override;
  bool IsDue();
  bool IsPlayerInPlace() const;
  bool FindTarget();
  bool IsOreInView() const;
  bool FindNearestOre();
  void TurnPointerToOre();
  void SetShown(bool shown);

  Ref<SceneObject> content;
  Place place = Place::Home;
  // The popup that must be open. Without one, none may be.
  std::string popupId;
  // The name of a widget that must be on the screen. `pointer` is kept over it.
  std::string target;
  Ref<SceneObject> pointer;
  // Where on the target the pointer stands, as a fraction of its rectangle from the bottom left.
  Vector2 pointAt{0.5f, 0.5f};
  std::optional<CanAffordCurrencyTutorialConditionData> funds;
  // For a cue that speaks of ore: true when a rock that holds some must be in view, and not under `speech`;
  // false when none may be. Absent, ore does not matter.
  std::optional<bool> oreInView;
  Ref<SceneObject> speech;
  // Keeps `pointer` on the hero, turned toward the nearest rock that holds ore; due only while there is one.
  bool pointToOre = false;
  // Real seconds for which all of that must have held.
  float delay = 0;

  std::string stepId;
  Ref<SceneObject> foundTarget;
  // The nearest ore as last found, and the hero's cell it was found from.
  std::optional<Vector2Int> nearestOre;
  Vector2Int searchedFrom{};
  float secondsDue = 0;
  TutorialStepObjects stepObjects;
};
