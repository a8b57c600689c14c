/*
 * Compares the hero's cell with the cell of the last calculation and, when they differ, starts a
 * routine that copies the rocks, hands them to a worker and waits frame by frame for the result.
 * The finished field goes into the dungeon's map component. Both halves meet in the dungeon's
 * stats: the routine sets isPathfindingRunning and lastMapPos before it starts the worker, and
 * Execute reads them to decide whether another calculation may begin.
 */
#include "dungeon/flow_field/flow_field_system.h"

#include "dungeon/flow_field/flow_field_pathfinding.h"
#include "dungeon/run/dungeon_extensions.h"
#include "ecs/game.h"
#include "framework/lifecycle/lifecycle_service.h"
#include "framework/services/app_services.h"
#include "framework/utils/dbg.h"
#include "host/time.h"
#include "host/worker_task.h"

namespace {

using FlowFieldTask = WorkerTask<SharedList<Vector2>>;

constexpr LogColorCode kLogColor = LogColor::DEEP_SKY_BLUE;

// Reduces the rocks to one flag per cell, in the same order, so an index into map.rocks also fits
// the flags. The worker owns this copy, and later changes to the map do not reach it.
FlowFieldTask StartWorker(const DungeonMapComponent& map, Vector2Int goal) {
  FlowFieldPathfinding::Flags occupancy;
  occupancy.reserve(Require(map.rocks).size());
  for (const std::optional<RockData>& rock : *map.rocks) occupancy.push_back(rock.has_value());

  return FlowFieldTask([size = map.size, occupancy = std::move(occupancy), goal] {
    try {
      return FlowFieldPathfinding::GenerateFlowField(size, occupancy, goal);
    } catch (const std::exception& error) {
      // Logged on the worker, then thrown on, because StoreResult is where a failed calculation is
      // handled.
      Log::Error(fmt::format("Exception in GenerateFlowField: {}", error.what()));
      throw;
    }
  });
}

// After a failure the previous field stays.
void StoreResult(const FlowFieldTask& task, const GameEntityRef& dungeon) {
  Dbg::Log("Task IsCompleted: True; IsFaulted: {}; IsCanceled: False: {}", kLogColor,
           task.IsFaulted() ? "True" : "False", Time::Now());
  try {
    const SharedList<Vector2> field = task.Result();
    // A null field, the answer for a goal on a rock, is stored like any other result, so readers
    // have to test for it.
    if (dungeon) dungeon->dungeonMap().flowFieldDirections = field;
  } catch (const std::exception& error) {
    Dbg::Log("Task Exception: {}", LogColor::RED, error.what());
    Log::Error(fmt::format("Pathfinding calculation failed: {}", error.what()));
  }
}

}  // namespace

ContructFlowFieldSystem::ContructFlowFieldSystem(Contexts& contexts) : gameContext(contexts.game) {}

void ContructFlowFieldSystem::Execute() {
  const GameEntityPtr hero = gameContext.heroEntity();
  const GameEntityPtr dungeon = gameContext.dungeonEntity();
  if (!hero || !dungeon || !dungeon->isPlayableDungeon()) return;
  // lastPathfindingTime starts at -1, so the first calculation need not wait: at time 0 the
  // difference is 1, above the cooldown of 0.5.
  if (Time::Now() - lastPathfindingTime < pathfindingCooldown) return;

  const DungeonStats& stats = dungeon->dungeonStats().data;
  const Vector2Int cell = DungeonExtensions::CellAt(hero->position().value);
  // A cell change during a calculation is not lost: lastMapPos holds the cell being calculated, so
  // the hero's new cell still differs once the flag is cleared.
  if (cell == stats.lastMapPos || stats.isPathfindingRunning) return;

  Dbg::Log("Constructing path from ({}, {}) to ({}, {})", kLogColor, stats.lastMapPos.x, stats.lastMapPos.y, cell.x,
           cell.y);
  AppServices::Lifecycle().AttachRoutine(StartFlowFieldCalculationAsync(dungeon, cell));
  lastPathfindingTime = Time::Now();
}

// Both arguments are taken by value, as the routine lives on over several frames after Execute has
// returned.
Routine ContructFlowFieldSystem::StartFlowFieldCalculationAsync(GameEntityRef dungeon, Vector2Int currentHeroPos) {
  dungeon->dungeonStats().data.isPathfindingRunning = true;
  dungeon->dungeonStats().data.lastMapPos = currentHeroPos;

  const FlowFieldTask task = StartWorker(dungeon->dungeonMap(), currentHeroPos);
  Dbg::Log("Pathfinding calculation started: {}", kLogColor, Time::Now());
  do {
    co_await Wait::NextFrame();
  } while (!task.IsCompleted());

  StoreResult(task, dungeon);
  Dbg::Log("Pathfinding calculation completed", kLogColor);
  // The dungeon is tested again because it may have gone during the frames spent waiting.
  if (dungeon) dungeon->dungeonStats().data.isPathfindingRunning = false;
}
