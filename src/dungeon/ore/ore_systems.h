// The way of a piece of ore: it slides out of its rock, is drawn to the hero, flies into the bag and
// counts towards the goal that calls the rescue pod.
#pragma once

#include "dungeon/collectables/collectable_collect_system.h"
#include "ecs/fwd.h"

// Slides every fresh drop, ore or not, to where it comes to rest.
class SpawnCollectableAnimationSystem : public System {
 public:
  explicit SpawnCollectableAnimationSystem(Contexts& contexts);
  void Initialize() override;
  void Execute() override;

 private:
  GameContext& gameContext;
  GameGroup drops;
};

// The hero's magnet: sends every resting collectable within reach on its way.
class HeroCollectSystem : public System {
 public:
  explicit HeroCollectSystem(Contexts& contexts);
  void Execute() override;

 private:
  GameContext& gameContext;
};

// The bag takes ore until it holds more than the goal.
class CollectOreSystem : public CollectableCollectSystem {
 public:
  using CollectableCollectSystem::CollectableCollectSystem;

 private:
  EntityMatcher<GameEntity> TypeMatcher() const override;
  void OnCollect(GameEntity& ore) override;
};

class ObjectiveTrackerSystem : public ReactiveSystem<GameEntity> {
 public:
  explicit ObjectiveTrackerSystem(Contexts& contexts);

 private:
  bool Filter(GameEntity& entity) override;
  void Execute(const GameEntities& entities) override;

  GameContext& gameContext;
};
