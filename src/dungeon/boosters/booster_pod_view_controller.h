// Shows a booster pod and the booster in it. Once it has landed, the hero's touch opens it.
#pragma once

#include "dungeon/views/game_element_view_controller.h"
#include "host/physics/physics.h"

// Joins a pod entity's events to the parts of its scene object. The entity reports landing, landed
// and activation through the listener interfaces, while physics reports a collider that enters the
// trigger. What RegisterListeners adds, DeregisterListeners has to take off again. The booster's
// effect on stats is applied elsewhere, by BoosterPodActivateSystem, once the entity is marked as
// activated.
class Animator;
class SortingGroup;
class SpriteRenderer;

class BoosterPodViewController : public GameElementViewController,
                                 public ILandingListener,
                                 public ILandedListener,
                                 public IActivateListener,
                                 public ITriggerListener {
 public:
  static void Describe(Description<BoosterPodViewController>& d);

  void Show() override;
  void Hide() override;
  void RegisterListeners(GameEntity& entity) override;
  void DeregisterListeners(GameEntity& entity) override;

  void OnLanding(GameEntity& entity) override;
  void OnLanded(GameEntity& entity) override;
  void OnActivate(GameEntity& entity) override;
  void OnTriggerEnter(Collider& other) override;

 private:
  void EnableColliders(bool enabled);

  Ref<Animator> animator;
  Ref<Collider> collider;
  Ref<Collider> outerCollider;
  Ref<SortingGroup> sortingGroup;
  Ref<SpriteRenderer> boosterSprite;
};
