// The base of the systems that react when health changes: one for each kind of thing that can be hurt.
#pragma once

#include "ecs/fwd.h"

class HealthSystem : public ReactiveSystem<GameEntity> {
 public:
  explicit HealthSystem(Contexts& contexts);

 protected:
  virtual bool ShouldProcessEntity(GameEntity&) { return true; }
  virtual void HandleHealthEntity(GameEntity&) {}

  GameContext& gameContext;

 private:
  bool Filter(GameEntity& entity) override { return ShouldProcessEntity(entity); }
  void Execute(const GameEntities& entities) override;
};
