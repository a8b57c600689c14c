// Pods coming down and going up. Every pod clears the ground it lands on and shoves enemies away; the
// first of a run also brings the hero and the drone, and the second takes the hero home.
#pragma once

#include "base/vector.h"
#include "ecs/fwd.h"

class PodLandingSystem : public System {
 public:
  explicit PodLandingSystem(Contexts& contexts);
  void Execute() override;

 private:
  void Land(GameEntity& pod);
  void Disembark(GameEntity& pod);
  void ClearArea(const GameEntity& pod);
  void ClearMapCell(Vector2Int cell);
  void PushEntities(const GameEntity& pod);
  void CreatePlayer(Vector2 pos);
  void CreateDrone(Vector2 pos);

  GameContext& gameContext;
  MetaContext& metaContext;
  GameGroup landingPods;
  GameGroup enemies;
};

class PodTakeOffSystem : public ReactiveSystem<GameEntity> {
 public:
  explicit PodTakeOffSystem(Contexts& contexts);

 private:
  bool Filter(GameEntity& entity) override;
  void Execute(const GameEntities& pods) override;

  GameContext& gameContext;
};
