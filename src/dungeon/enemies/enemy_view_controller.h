// Shows an enemy, and moves it: its body takes the direction that the systems chose, and the entity's
// position follows the body. A hit makes it flash white and squash.
#pragma once

#include "dungeon/views/game_element_view_controller.h"
#include "host/animation/tween.h"

class Animator;
class PhysicsBody;
class SortingGroup;
class SpriteRenderer;

class EnemyViewController : public GameElementViewController,
                            public IUnitMovingListener,
                            public IUnitMovingRemovedListener,
                            public IUnitDirectionListener,
                            public IDamagedListener {
 public:
  static void Describe(Description<EnemyViewController>& d);

  void Show() override;
  void RegisterListeners(GameEntity& entity) override;
  void DeregisterListeners(GameEntity& entity) override;

  void OnUnitMoving(GameEntity& entity) override;
  void OnUnitMovingRemoved(GameEntity& entity) override { OnUnitMoving(entity); }
  void OnUnitDirection(GameEntity& entity, Vector2 vector) override;
  void OnDamaged(GameEntity& entity, const std::string& byUid, int chain) override;

  void Flash();

 private:
  void OnCreate() override;
  void OnStep() override;
  void SetFlashAlpha(float alpha);
  void SetHeight(float scale);

  Ref<PhysicsBody> rigidbody;
  Ref<SceneObject> container;
  Ref<Animator> anim;
  Ref<SortingGroup> sortingGroup;
  float flashSpeed = 2;
  std::string movingBool;

  // Those whose alpha is the strength of a white overlay.
  std::vector<Ref<SpriteRenderer>> flashRenderers;
  bool hit = false;
  float currentFlashAlpha = 0;
  Tween squash;
};
