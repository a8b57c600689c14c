// Boosters heal the hero or raise a stat until the end of the run. The pieces that enemies drop call
// pods that carry one; a booster can also be a drop itself.
#pragma once

#include "dungeon/collectables/collectable_collect_system.h"
#include "ecs/fwd.h"

class CollectDungeonCurrencySystem : public CollectableCollectSystem {
 public:
  using CollectableCollectSystem::CollectableCollectSystem;

 private:
  EntityMatcher<GameEntity> TypeMatcher() const override;
  void OnCollect(GameEntity& piece) override;
};

// Calls a pod with a random booster when enough pieces are gathered. The surplus carries over, and
// calls at most one more pod a step.
class DungeonBoostersTrackerSystem : public ReactiveSystem<GameEntity> {
 public:
  explicit DungeonBoostersTrackerSystem(Contexts& contexts);

 private:
  bool Filter(GameEntity&) override { return true; }
  void Execute(const GameEntities& entities) override;

  GameContext& gameContext;
};

// A pod's booster heals up to the maximum, and buffs both the hero and the drone.
class BoosterPodActivateSystem : public ReactiveSystem<GameEntity> {
 public:
  explicit BoosterPodActivateSystem(Contexts& contexts);

 private:
  bool Filter(GameEntity& entity) override;
  void Execute(const GameEntities& pods) override;
  void ApplyBooster(const ConfigEntity& boosterEntity);

  GameContext& gameContext;
};

// A dropped booster heals past the maximum, and buffs either the hero or the drone.
class CollectBoosterSystem : public CollectableCollectSystem {
 public:
  using CollectableCollectSystem::CollectableCollectSystem;

 private:
  EntityMatcher<GameEntity> TypeMatcher() const override;
  void OnCollect(GameEntity& boosterEntity) override;
  void ApplyBooster(const GameEntity& boosterEntity);
};
