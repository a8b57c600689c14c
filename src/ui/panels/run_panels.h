// The panels that stand over a run: the display of the ore goal, boosters and pods, and the zoom bar.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/collections.h"
#include "ecs/game.h"
#include "framework/ui/ui_frame.h"
#include "host/draw/sprite.h"
#include "ui/kit/ui_views.h"

class InGamePanel : public UIPanel<>, public IAnyDungeonObjectiveListener, public IAnyActivateListener {
 public:
  static void Describe(Description<InGamePanel>& d);

  void OnAnyDungeonObjective(GameEntity& entity, double collected, double required) override;
  // The hero has touched a booster pod.
  void OnAnyActivate(GameEntity& entity) override;
  void OnPauseButton();

 private:
  void OnInitialized() override;
  void OnBeforeAppear() override;
  void OnAfterDisappear() override;
  void OnStep() override;
  void PollPods();

  Ref<SceneObject> boosterInfoPanel;
  Ref<SceneObject> pauseButton;

  int requiredAmount = 0;
  int currentAmount = 0;
  std::string barText;
  SpriteRef boosterIcon;
  std::string boosterInfo;
  bool canShowDuration = false;
  std::string duration;
  bool canShowGoToPod = false;
  std::vector<GameEntityRef> podList;
  // The waiting pods by unique id; absent before a run's first poll.
  std::optional<OrderedMap<std::string, GameEntityRef>> podDict;
  GameEntityRef gameListener;
};

class LevelBottomPanel : public UIPanel<LevelBottomPanelProperties> {
 public:
  static void Describe(Description<LevelBottomPanel>& d);

  void ZoomInOutButton();

 private:
  void OnInitialized() override;
  void OnInitialization() {}
};
