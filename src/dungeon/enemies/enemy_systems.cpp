/*
 * Holds the systems that act on enemies already in the run. EnemyMoveSystem turns the flow field
 * into a moving flag and a direction on the entity, and moves nothing itself. EnemyPushTimerSystem
 * ends a shove by removing its component. EnemyHealthSystem handles death: it marks the entity,
 * runs the configured scripts, counts the kill and plays the effects.
 */
#include "dungeon/enemies/enemy_systems.h"

#include "core/config/config_manager.h"
#include "core/constants.h"
#include "core/effects/effect_handler_service.h"
#include "core/effects/vfx_service.h"
#include "core/game_services.h"
#include "dungeon/flow_field/flow_field_pathfinding.h"
#include "dungeon/run/dungeon_extensions.h"
#include "ecs/config.h"
#include "ecs/game.h"
#include "framework/script/function_data.h"
#include "framework/script/script_function.h"
#include "host/time.h"

using DungeonExtensions::CellAt;

namespace {

constexpr float kShortestDirection = 0.1f;
// Cell centres lie on whole coordinates, so this marks a square half a cell wide in the middle of
// each cell.
constexpr float kCellCenterReach = 0.25f;
constexpr Vector3 kSmokeScale{2, 2, 2};

}  // namespace

EnemyMoveSystem::EnemyMoveSystem(Contexts& contexts)
    : gameContext(contexts.game), enemies(gameContext.GetGroup(GameMatcher::Enemy)) {}

void EnemyMoveSystem::Execute() {
  if (!DungeonExtensions::IsPlayable(gameContext)) return;

  const DungeonMapComponent& map = gameContext.dungeonEntity()->dungeonMap();
  if (!map.flowFieldDirections) return;

  for (GameEntity& enemy : enemies.Snapshot()) {
    const Vector2 direction = GetFlowFieldDirection(CellAt(enemy.position().value), map.size, *map.flowFieldDirections);
    // A zero direction, as outside the grid, stops the enemy. Its last direction is then left in
    // place, so it does not turn when it halts.
    enemy.SetUnitMoving(glm::length(direction) > kShortestDirection);
    if (enemy.isUnitMoving()) enemy.ReplaceUnitDirection(direction);
  }
}

Vector2 EnemyMoveSystem::GetFlowFieldDirection(Vector2Int gridPos, Vector2Int gridSize, const Field& flowField) {
  // Must come before the index is computed: an outside position has no entry of its own in the
  // field.
  if (!FlowFieldPathfinding::IsInsideGrid(gridPos, gridSize)) return {};
  return flowField.at(FlowFieldPathfinding::PositionToIndex(gridPos, gridSize));
}

Vector2 EnemyMoveSystem::GetFlowFieldDirectionWithThreshold(Vector2 worldPos, Vector2Int gridSize,
                                                            const Field& flowField) {
  const Vector2Int cell = CellAt(worldPos);
  const Vector2 offCenter = glm::abs(worldPos - Vector2(cell));
  if (offCenter.x <= kCellCenterReach && offCenter.y <= kCellCenterReach)
    return GetFlowFieldDirection(cell, gridSize, flowField);
  return GetWeightedDirectionFromSurroundingCells(worldPos, gridSize, flowField);
}

// Blends the two neighbours along one axis, horizontal if the cell's own direction has any x part
// and vertical otherwise. Each counts by how well it agrees with the own direction, and opposing
// ones count nothing. With own (1, 0) and neighbours (1, 0) and (0.6, 0.8) the weights are 1 and
// 0.6, which gives (1.36, 0.48) / 1.6 = (0.85, 0.3). If neither agrees, the own direction is
// returned.
Vector2 EnemyMoveSystem::GetWeightedDirectionFromSurroundingCells(Vector2 worldPos, Vector2Int gridSize,
                                                                  const Field& flowField) {
  const Vector2Int cell = CellAt(worldPos);
  const Vector2 own = Normalized(GetFlowFieldDirection(cell, gridSize, flowField));
  const Vector2Int axis = own.x != 0 ? Vector2Int{1, 0} : Vector2Int{0, 1};

  Vector2 sum{};
  float totalWeight = 0;
  for (const Vector2Int neighbor : {cell + axis, cell - axis}) {
    const Vector2 direction = GetFlowFieldDirection(neighbor, gridSize, flowField);
    const float weight = std::max(0.0f, glm::dot(own, Normalized(direction)));
    sum += direction * weight;
    totalWeight += weight;
  }
  return totalWeight > 0 ? sum / totalWeight : own;
}

EnemyPushTimerSystem::EnemyPushTimerSystem(Contexts& contexts)
    : gameContext(contexts.game),
      pushedEnemies(gameContext.GetGroup(GameMatcher::AllOf(GameMatcher::Enemy, GameMatcher::UnitPushing))) {}

void EnemyPushTimerSystem::Execute() {
  if (!DungeonExtensions::IsPlayable(gameContext)) return;

  for (GameEntity& enemy : pushedEnemies.Snapshot()) {
    float& duration = enemy.unitPushing().duration;
    duration -= Time::FixedDelta();  // In place: nothing listens to the countdown.
    // Takes the enemy out of the group being worked on, hence the snapshot. From then on its view
    // uses the walking velocity again.
    if (duration <= 0) enemy.RemoveUnitPushing();
  }
}

bool EnemyHealthSystem::ShouldProcessEntity(GameEntity& entity) { return entity.isEnemy(); }

void EnemyHealthSystem::HandleHealthEntity(GameEntity& enemy) {
  if (enemy.health().current > 0) return;

  enemy.SetDied(true);
  // Only a mark: the entity's components are still read below.
  enemy.SetDestroyed(true);

  const Vector3 position = enemy.position().value;
  // One data object serves all the functions, with the victim as source and the place of death as
  // an argument.
  FunctionData data;
  data.source = enemy.uniqueId().id;
  data.args["position"] = position;
  for (const ScriptFunction& function : ConfigManager::GetConfig(enemy)->enemyConfig().onKilledFunctions)
    Require(function).Execute(&data);

  // Counted after the scripts, so a script that reads the number does not find this kill in it.
  ++gameContext.dungeonStats().data.numberOfKills;
  GameServices::EffectHandler().PlayAudio(Constants::Effects::ENEMY_DIE);
  GameServices::VFX().Play(VFXData(Constants::PREFAB::ENEMY_DEATH_VFX, position, kSmokeScale));
}
