// Advances the moves that MoveExtensions start. A move's first step stays at its start, and its last
// snaps onto the destination.
#pragma once

#include "ecs/fwd.h"

class MoveSystem : public System {
 public:
  explicit MoveSystem(Contexts& contexts);

  void Initialize() override;
  void Execute() override;

 private:
  static void Advance(GameEntity& entity);

  GameContext& gameContext;
  GameGroup moveGroup;
};
