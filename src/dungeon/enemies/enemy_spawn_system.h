// Brings enemies into the run, just out of the hero's sight: a first group when it becomes playable,
// then waves while there are fewer than a cap that grows with time. It also keeps the run's clock.
#pragma once

#include <optional>
#include <set>
#include <string>

#include "base/collections.h"
#include "base/vector.h"
#include "ecs/fwd.h"

struct DungeonMapComponent;

class EnemySpawnSystem : public System {
 public:
  explicit EnemySpawnSystem(Contexts& contexts);
  void Execute() override;

  // The most enemies that still let a wave come, so many seconds into the run.
  float GetThreshold(const ConfigEntity& dungeonConfigEntity, float duration);
  // A random cell with free cells all around it, in a band beyond `edgeSize` from the player.
  static std::optional<Vector2Int> GetValidSpawnPosition(Vector2Int playerPos, Vector2Int edgeSize,
                                                         const DungeonMapComponent& map, int maxDistanceFromEdge,
                                                         int clearRadius);
  static GameEntity& CreateEnemy(const ConfigEntity& enemyConfig, Vector2 position);
  static void InitializeEnemyStats(GameEntity& enemy);

 private:
  // A wave is not cut to the cap.
  void TrySpawnEnemy(int amount);
  void SetSpawnableEnemies();
  void SpawnEnemy();

  GameContext& gameContext;
  GameGroup enemies;
  // Seconds since the last spawn.
  float timer = 0;
  bool isSpawnedBefore = true;
  OrderedMap<std::string, float> spawnableEnemies;
  std::set<std::string> reportedProblems;
};
