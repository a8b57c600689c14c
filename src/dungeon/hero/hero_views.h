// The hero in the scene. HeroViewController is its body: physics moves it, and it reports back where
// it got to. UnitView is the figure inside, which faces, walks and swings.
#pragma once

#include <string>

#include "dungeon/views/game_element_view_controller.h"

class Animator;
class PhysicsBody;
class SortingGroup;

class UnitView : public SceneComponent,
                 public IUnitDirectionListener,
                 public IUnitMovingListener,
                 public IUnitMovingRemovedListener,
                 public IMiningListener,
                 public IMiningRemovedListener {
 public:
  static void Describe(Description<UnitView>& d);

  void Init(GameEntity& entity);
  void TearDown(GameEntity&) {}
  void OnDestroyed(GameEntity& entity);

  void OnUnitDirection(GameEntity& entity, Vector2 vector) override;
  void OnUnitMoving(GameEntity& entity) override;
  void OnUnitMovingRemoved(GameEntity& entity) override;
  void OnMining(GameEntity& entity, float timer, bool isMined) override;
  void OnMiningRemoved(GameEntity& entity) override;

 private:
  Ref<SceneObject> container;
  Ref<Animator> anim;
  std::string movingBool;
  std::string miningBool;

  GameEntityRef gameEntity;
};

class HeroViewController : public GameElementViewController,
                           public IUnitMovingListener,
                           public IUnitMovingRemovedListener,
                           public IUnitDirectionListener {
 public:
  static void Describe(Description<HeroViewController>& d);

  void RegisterListeners(GameEntity& entity) override;
  void DeregisterListeners(GameEntity& entity) override;

  void OnUnitMoving(GameEntity& entity) override;
  void OnUnitMovingRemoved(GameEntity& entity) override;
  void OnUnitDirection(GameEntity& entity, Vector2 vector) override;

 private:
  void OnStep() override;
  void UpdateUnitView();
  void UpdateSortingOrder();
  void UpdateArrow(const GameEntity& entity);

  Ref<PhysicsBody> rigidbody;
  Ref<SceneObject> directionGo;
  Ref<SceneObject> unitContainer;
  Ref<SceneObject> indicator;
  Ref<SortingGroup> sortingGroup;

  Ref<UnitView> unitView;
};

// What a swing's clip may call at the moment it strikes. The mining system times the hit itself.
class HitTrigger : public SceneComponent {
 public:
  static void Describe(Description<HitTrigger>& d);

  void Hit() {}

 private:
  Ref<UnitView> unitView;
};
