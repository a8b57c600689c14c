// Draws a rock: the dungeon's stone, cracked by its damage, with its ore on top. It bounces when
// struck, and during the introduction the ore rocks point themselves out.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "dungeon/views/game_element_view_controller.h"
#include "ecs/fwd.h"

class Animator;
class SortingGroup;
class Sprite;
class SpriteRenderer;
struct FlowEventArgs;
struct StepChangedEventArgs;

class RockViewController : public GameElementViewController, public IHealthListener, public IMinedListener {
 public:
  static void Describe(Description<RockViewController>& d);

  // From 0 at full health to 4 below a quarter of it.
  static int DamageStage(double current, double max);
  // What the rocks of the current mine show, by the name of the object that shows it, in every stage.
  // Empty while there is no current mine.
  static std::vector<const Sprite*> ShownBy(std::string_view objectName);
  // The configs of the rocks with ore that the current mine is made of; none while there is no current mine.
  static std::vector<ConfigEntityPtr> OreRocksOfCurrentMine();

  void RegisterListeners(GameEntity& entity) override;
  void DeregisterListeners(GameEntity& entity) override;
  void OnHealth(GameEntity& entity, double current, double max) override;
  void OnMined(GameEntity& entity) override;

 private:
  void SetVisual();
  void ShowStage(int stage);
  void OnTutorialStepChanged(const StepChangedEventArgs& change);
  void OnTutorialFlowEnded(const FlowEventArgs& flow);

  Ref<Animator> anim;
  Ref<SceneObject> visualTransform;
  Ref<SpriteRenderer> backgroundVisual;
  Ref<SpriteRenderer> rockVisual;
  Ref<SpriteRenderer> oreVisual;
  Ref<SortingGroup> sortingGroup;
  Ref<SceneObject> tutorialOreIndicator;
  Ref<SceneObject> rubble;

  // Empty for a rock that is all ore.
  std::string rockImage;
  bool hasOre = false;
};
