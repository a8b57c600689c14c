// All damage travels as hit entities: whoever hurts something creates an entity with a Hit, and
// DamageSystem applies it. What has died is for the health systems to find out.
#pragma once

#include "base/vector.h"
#include "ecs/fwd.h"

// Health may fall below 0. A hit on something that is dead already does nothing.
class DamageSystem : public ReactiveSystem<GameEntity> {
 public:
  explicit DamageSystem(Contexts& contexts);

 private:
  bool Filter(GameEntity& entity) override;
  void Execute(const GameEntities& hits) override;
  static void Apply(const GameEntity& hitEntity);
  static void ShowDamage(Vector3 worldPosition, double damage, bool isPlayer);
};

class DestroyTimerSystem : public System {
 public:
  explicit DestroyTimerSystem(Contexts& contexts);
  void Execute() override;

 private:
  GameGroup timedEntities;
};

// Damage that keeps health between 0 and its maximum, for one kind of entity. No tree holds one.
class ApplyDamageSystem : public System {
 public:
  explicit ApplyDamageSystem(Contexts& contexts);
  void Initialize() override;
  void Execute() override;
  void TearDown() override;

 protected:
  virtual EntityMatcher<GameEntity> TypeMatcher() const = 0;
  virtual void OnHit(GameEntity&, double /*damage*/) {}

  GameContext& gameContext;
  MetaContext& metaContext;

 private:
  GameCollector damagedEntityCollector;
};
