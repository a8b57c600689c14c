// Gives an entity that carries a template path its view: a pooled scene object, linked to the entity.
#pragma once

#include "ecs/fwd.h"
#include "framework/services/service.h"

class SceneObject;
class SceneObjectPool;

class IViewService : public virtual IService {
 public:
  // An entity whose template does not exist stays without a view.
  virtual void AddView(GameEntity& entity, GameContext& context) = 0;
  virtual void ReturnView(GameEntity& entity) = 0;
};

class ViewServiceWithPool : public AbstractService, public IViewService {
 public:
  void OnInit() override;
  void OnDestroy() override;

  void AddView(GameEntity& entity, GameContext& context) override;
  void ReturnView(GameEntity& entity) override;

  // Each object of the subtree that has entity behaviours gets one new entity for all of them.
  static void InitializeEntityBehaviours(SceneObject& object);

 private:
  SceneObjectPool* pool = nullptr;
};

class ViewSystem : public ReactiveSystem<GameEntity> {
 public:
  explicit ViewSystem(Contexts& contexts);

 private:
  bool Filter(GameEntity& entity) override;
  void Execute(const GameEntities& entities) override;

  GameContext& gameContext;
};
