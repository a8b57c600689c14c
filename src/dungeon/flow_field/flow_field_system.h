// Keeps the run's flow field pointing at the hero. The field is computed on a worker, from a copy of
// the map, at most twice a second and only when the hero has changed cell.
#pragma once

#include "base/vector.h"
#include "ecs/fwd.h"
#include "host/routine.h"

class ContructFlowFieldSystem : public System {
 public:
  explicit ContructFlowFieldSystem(Contexts& contexts);
  void Execute() override;

 private:
  // A result that comes after the run has ended is dropped.
  static Routine StartFlowFieldCalculationAsync(GameEntityRef dungeon, Vector2Int currentHeroPos);

  GameContext& gameContext;
  float pathfindingCooldown = 0.5f;
  double lastPathfindingTime = -1;
};
