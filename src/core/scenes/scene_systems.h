// Loads and unloads scenes through entities: one with a Scene component asks for that scene, and the
// UnloadScene flag on it asks for its removal. Progress and completion are mirrored on the entity.
#pragma once

#include "ecs/fwd.h"

class ISceneService;

class LoadSceneSystem : public ReactiveSystem<GameEntity> {
 public:
  explicit LoadSceneSystem(Contexts& contexts);

 private:
  bool Filter(GameEntity& entity) override;
  void Execute(const GameEntities& entities) override;

  ISceneService& sceneService;
};

class UnloadSceneSystem : public ReactiveSystem<GameEntity> {
 public:
  explicit UnloadSceneSystem(Contexts& contexts);

 private:
  bool Filter(GameEntity& entity) override;
  void Execute(const GameEntities& entities) override;

  ISceneService& sceneService;
};

class SceneSystems : public Feature {
 public:
  explicit SceneSystems(Contexts& contexts);
};
