// An enemy's life after it has spawned: it steers by the flow field, is shoved by landing pods, and dies.
// Its view turns the direction into movement.
#pragma once

#include <vector>

#include "base/vector.h"
#include "dungeon/combat/health_system.h"

// Without a field, enemies keep going the way they went.
class EnemyMoveSystem : public System {
 public:
  using Field = std::vector<Vector2>;

  explicit EnemyMoveSystem(Contexts& contexts);
  void Execute() override;

  // Zero outside the grid.
  static Vector2 GetFlowFieldDirection(Vector2Int gridPos, Vector2Int gridSize, const Field& flowField);
  // Lookups that blend in the neighbours away from a cell's centre. The movement uses neither.
  static Vector2 GetFlowFieldDirectionWithThreshold(Vector2 worldPos, Vector2Int gridSize, const Field& flowField);
  static Vector2 GetWeightedDirectionFromSurroundingCells(Vector2 worldPos, Vector2Int gridSize,
                                                          const Field& flowField);

 private:
  GameContext& gameContext;
  GameGroup enemies;
};

// Counts down the shove that a landing pod gives the enemies around it.
class EnemyPushTimerSystem : public System {
 public:
  explicit EnemyPushTimerSystem(Contexts& contexts);
  void Execute() override;

 private:
  GameContext& gameContext;
  GameGroup pushedEnemies;
};

class EnemyHealthSystem : public HealthSystem {
 public:
  using HealthSystem::HealthSystem;

 private:
  bool ShouldProcessEntity(GameEntity& entity) override;
  void HandleHealthEntity(GameEntity& enemy) override;
};
