// The view of the landing pod and of the rescue pod. It notices the hero walking out of the first
// and waiting inside the second, and asks for the take-off.
#pragma once

#include <vector>

#include "dungeon/views/game_element_view_controller.h"
#include "host/physics/physics.h"

class Animator;
class SortingOrderController;

class PodViewController : public GameElementViewController,
                          public ILandedListener,
                          public ILandingListener,
                          public ITakeOffListener,
                          public ITriggerListener {
 public:
  static void Describe(Description<PodViewController>& d);

  void Show() override;
  void Hide() override;
  void RegisterListeners(GameEntity& entity) override;
  void DeregisterListeners(GameEntity& entity) override;

  void OnLanding(GameEntity& entity) override;
  void OnLanded(GameEntity& entity) override;
  void OnTakeOff(GameEntity& entity) override;

  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

 private:
  void SwitchCollidersOff();

  Ref<Animator> animator;
  Ref<SortingOrderController> sortingOrderController;
  // Each on an object of its own: three walls, then the door.
  std::vector<Ref<Collider>> colliders;

  // The seconds that the hero has spent inside, over all visits.
  float timer = 0;
};
