/*
 * Runs the spawn timer and turns config data into enemy entities. While the run is playable,
 * Execute advances the clock, compares the living enemies with the cap for that time and asks for
 * a group. A group first rebuilds the weighted table of enemies allowed by now, then each enemy
 * draws its own cell around the hero and its own type from that table. The timer is shared by
 * these steps: it is reset by a spawn, by an empty table and by leaving the playable state.
 */
#include "dungeon/enemies/enemy_spawn_system.h"

#include "base/text.h"
#include "core/config/config_manager.h"
#include "core/constants.h"
#include "dungeon/context_ui/context_ui_extensions.h"
#include "dungeon/run/dungeon_extensions.h"
#include "dungeon/stats/unit_stat_extensions.h"
#include "ecs/config.h"
#include "ecs/game.h"
#include "framework/utils/dbg.h"
#include "framework/utils/dictionary_extensions.h"
#include "host/random.h"
#include "host/time.h"

namespace {

// Half extents, in cells, of the rectangle around the hero in which nothing spawns.
constexpr Vector2Int kBandStart{Constants::Dungeon::VISIBLE_GRID_SIZE_X + 3,
                                Constants::Dungeon::VISIBLE_GRID_SIZE_Y + 3};
constexpr int kBandWidth = 10;
constexpr int kClearance = 1;

constexpr Vector3 kEnemyScale{2, 2, 2};
constexpr Vector3 kBarOffset{0, 0.6f, 0};

// The square must lie inside the map.
bool IsSquareFree(const DungeonMapComponent& map, Vector2Int center, int radius) {
  const auto& rocks = Require(map.rocks);
  for (int y = center.y - radius; y <= center.y + radius; ++y) {
    for (int x = center.x - radius; x <= center.x + radius; ++x) {
      // Cells are stored row by row, so a column beyond the edge would read a cell of the
      // neighbouring row instead of failing.
      if (rocks.at(x + y * map.size.x)) return false;
    }
  }
  return true;
}

}  // namespace

EnemySpawnSystem::EnemySpawnSystem(Contexts& contexts)
    : gameContext(contexts.game), enemies(gameContext.GetGroup(GameMatcher::Enemy)) {}

void EnemySpawnSystem::Execute() {
  // Resetting both here arms the first group for the next run. The flag starts out as true, so
  // that group depends on at least one step that is not playable.
  if (!DungeonExtensions::IsPlayable(gameContext)) {
    timer = 0;
    isSpawnedBefore = false;
    return;
  }

  const ConfigEntity& dungeon = *ConfigManager::GetConfig(*gameContext.dungeonEntity());
  const DungeonConfigComponent& config = dungeon.dungeonConfig();
  if (timer == 0 && !isSpawnedBefore) {
    isSpawnedBefore = true;
    // The first group does not look at the cap.
    TrySpawnEnemy(config.initialEnemyAmount);
  }

  // A reference into the stats component, so the additions below are the run's clock. It stands
  // still while the run is not playable.
  float& duration = gameContext.dungeonStats().data.duration;
  duration += Time::FixedDelta();
  timer += Time::FixedDelta();

  // At the cap the timer runs on, so an overdue wave comes in the first step in which the count is
  // low enough.
  if (timer > config.spawnInterval && GetThreshold(dungeon, duration) > static_cast<float>(enemies.count()))
    TrySpawnEnemy(config.spawnAmount);
}

// The last entry whose time has passed wins, so entries have to be listed by rising time. With
// "0:10" and "60:20" the cap is 10 at 60 seconds, because the comparison is strict, and 20 at 61.
// Before the first entry applies it is 0, which holds back every wave.
float EnemySpawnSystem::GetThreshold(const ConfigEntity& dungeonConfigEntity, float duration) {
  float cap = 0;
  for (const std::string& entry : dungeonConfigEntity.dungeonConfig().enemyThresholds) {
    const std::vector<std::string> parts = Text::Split(entry, ':');
    const std::optional<float> from = Text::ParseFloat(parts.front());
    const std::optional<float> count = parts.size() == 2 ? Text::ParseFloat(parts.back()) : std::nullopt;

    if (from && count) {
      if (duration > *from) cap = *count;
      continue;
    }
    // Once only: this runs in every step.
    const std::string problem =
        fmt::format("{}: malformed enemy threshold \"{}\"", dungeonConfigEntity.uniqueId().id, entry);
    if (reportedProblems.insert(problem).second) Dbg::LogError(problem);
  }
  return cap;
}

void EnemySpawnSystem::TrySpawnEnemy(int amount) {
  SetSpawnableEnemies();
  if (spawnableEnemies.empty()) {
    // With nothing to spawn yet, the next try comes after a full interval, not in the next step.
    timer = 0;
    return;
  }
  for (int i = 0; i < amount; ++i) SpawnEnemy();
}

void EnemySpawnSystem::SetSpawnableEnemies() {
  const DungeonStats& stats = gameContext.dungeonStats().data;
  spawnableEnemies.clear();
  for (const SpawnData& row : stats.enemies) {
    // An enemy that is listed twice gets both weights.
    if (row.durationToSpawn <= stats.duration) spawnableEnemies[row.enemyId] += row.weight;
  }
  Dbg::Log("{} {}", stats.duration, spawnableEnemies.size());
}

void EnemySpawnSystem::SpawnEnemy() {
  const GameEntityPtr hero = gameContext.heroEntity();
  if (!hero) return;

  const std::optional<Vector2Int> cell =
      GetValidSpawnPosition(DungeonExtensions::CellAt(hero->position().value), kBandStart,
                            gameContext.dungeonEntity()->dungeonMap(), kBandWidth, kClearance);
  // Leaves the timer alone: if no enemy of a wave finds a cell, the wave is tried again in the
  // next step.
  if (!cell) return;

  // The table is not empty here, since TrySpawnEnemy returns early when it is.
  const ConfigEntityPtr config = ConfigManager::GetConfig(DictionaryExtensions::GetWeightedRandom(spawnableEnemies));
  if (config) CreateEnemy(*config, *cell);
  timer = 0;
}

std::optional<Vector2Int> EnemySpawnSystem::GetValidSpawnPosition(Vector2Int playerPos, Vector2Int edgeSize,
                                                                  const DungeonMapComponent& map,
                                                                  int maxDistanceFromEdge, int clearRadius) {
  // The clamp keeps the whole clearance square on the map, as IsSquareFree requires. With a map
  // size of 100 and a radius of 1, cells run from 1 to 98 and their squares from 0 to 99.
  const Vector2Int first = glm::max(playerPos - edgeSize - maxDistanceFromEdge, clearRadius);
  const Vector2Int end = glm::min(playerPos + edgeSize + maxDistanceFromEdge, map.size - clearRadius);

  std::vector<Vector2Int> candidates;
  for (int x = first.x; x < end.x; ++x) {
    for (int y = first.y; y < end.y; ++y) {
      // Both axes must be within the edge for a cell to be in sight, so the candidates form a
      // rectangular frame that includes its corners.
      const bool isInSight = std::abs(x - playerPos.x) <= edgeSize.x && std::abs(y - playerPos.y) <= edgeSize.y;
      if (!isInSight && IsSquareFree(map, {x, y}, clearRadius)) candidates.emplace_back(x, y);
    }
  }

  if (candidates.empty()) return std::nullopt;
  return candidates[RandomGenerator().Range(0, static_cast<int>(candidates.size()))];
}

GameEntity& EnemySpawnSystem::CreateEnemy(const ConfigEntity& enemyConfig, Vector2 position) {
  using UnitStatExtensions::StatOf;

  const std::string& prefab = enemyConfig.prefab().path;
  GameEntity& enemy = Contexts::sharedInstance().game.CreateEntity();
  enemy.SetEnemy(true);
  enemy.AddConfigId(enemyConfig.uniqueId().id);
  enemy.AddPrefab(prefab);
  enemy.AddPosition(ToVector3(position));
  enemy.AddScale(kEnemyScale);
  enemy.AddRotation({});

  // Needs the config id set above, and must come before the stats are read for health and attack
  // range.
  InitializeEnemyStats(enemy);
  const double health = StatOf(enemy, StatTypes::HEALTH);
  enemy.AddHealth(health, health);
  enemy.AddUniqueId(NewGuid());
  enemy.SetTargetable(true);
  enemy.SetTargeter(true);
  ContextUIExtensions::AddContextUI(enemy, "Prefabs/UI/ContextUIs/EnemyHealthBar");
  enemy.AddContextUIAnchor(kBarOffset);
  enemy.AddAttacker(AttackerType::Melee, static_cast<float>(StatOf(enemy, StatTypes::ATTACK_RANGE)));
  return enemy;
}

void EnemySpawnSystem::InitializeEnemyStats(GameEntity& enemy) {
  enemy.AddUnitStats(MakeMap<StatAttribute, UnitStatData>());
  for (const auto& [statId, value] : ConfigManager::GetConfig(enemy)->enemyConfig().stats) {
    UnitStatExtensions::SetBaseValue(enemy.unitStats(), statId, value);
  }
}
