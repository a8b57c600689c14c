/*
 * Keeps entities only for the rocks in a window around the camera, while the dungeon map holds the
 * data of all of them. As the window moves, rocks that leave it are written back to the map and
 * those that enter are made from it, with a tile set remembering which cells have been handled.
 * The health system works on the entities: damage sheds ore, and a broken rock also empties its
 * map cell so that it does not return.
 */
#include "dungeon/rocks/rock_systems.h"

#include "base/math.h"
#include "core/config/config_manager.h"
#include "core/constants.h"
#include "core/effects/effect_handler_service.h"
#include "core/game_services.h"
#include "dungeon/collectables/collect_extensions.h"
#include "dungeon/grid/grid_element_extensions.h"
#include "dungeon/run/dungeon_extensions.h"
#include "ecs/config.h"
#include "ecs/game.h"
#include "host/draw/camera.h"
#include "host/random.h"
#include "host/time.h"

using GridElementExtensions::kDungeonGrid;
using GridElementExtensions::kFlowFieldLayer;
using GridElementExtensions::kRockLayer;

namespace {

// Counted from the camera's cell to each side, so a half extent of 10 spans 21 cells.
constexpr Vector2Int kWindowHalfExtents{Constants::Dungeon::VISIBLE_GRID_SIZE_X,
                                        Constants::Dungeon::VISIBLE_GRID_SIZE_Y};
// Counts frames, not steps: at 60 frames a second the window is checked four times a second.
constexpr int kFramesBetweenUpdates = 15;
// The step in which a new mine first shows makes only the rocks in sight; the rest of its window
// comes so many a step, done long before the landing pod, so that no step of the start makes the
// hundreds of a whole window at once. In play the window moves a row or a column at a time, whole.
// The frame of the first step makes no more in its later steps, and the frame after it paints the new
// mine whole and makes none.
constexpr int kRocksPerFillingStep = 60;
// Rocks in the cells just outside the view still reach into it.
constexpr int kSightMarginCells = 1;
// A hair over one cell, so that no seam shows between neighbours.
constexpr float kTileScale = 1.01f;

// Slightly above zero, so that a rounding remainder of the damage does not keep a rock alive.
constexpr double kBrokenHealth = 0.01;
constexpr float kRubbleSeconds = 0.3f;

}  // namespace

// The set holds a flag per map cell for quick lookup and a list for walking through the members.
// Both have to change together.
void RenderRocksSystem::TileSet::Reset(Vector2Int mapSize) {
  width = mapSize.x;
  isMember.assign(static_cast<size_t>(mapSize.x) * mapSize.y, false);
  members.clear();
}

bool RenderRocksSystem::TileSet::Insert(Vector2Int cell) {
  // Row by row: on a map 50 wide, cell (3, 2) has index 103. An x beyond the width would land in
  // another row, so callers must pass cells inside the map.
  const int index = cell.x + cell.y * width;
  if (isMember.at(index)) return false;

  isMember[index] = true;
  members.push_back(cell);
  return true;
}

std::vector<Vector2Int> RenderRocksSystem::TileSet::TakeOutside(Vector2Int center, Vector2Int halfExtents) {
  std::vector<Vector2Int> taken;
  std::erase_if(members, [&](Vector2Int cell) {
    // Cells exactly at the half extent stay: around 20 with a half extent of 10, columns 10 to 30
    // are kept.
    if (glm::all(glm::lessThanEqual(glm::abs(cell - center), halfExtents))) return false;
    isMember[cell.x + cell.y * width] = false;
    taken.push_back(cell);
    return true;
  });
  return taken;
}

RenderRocksSystem::RenderRocksSystem(Contexts& contexts) : gameContext(contexts.game) {}

void RenderRocksSystem::Execute() {
  const GameEntityPtr dungeon = gameContext.dungeonEntity();
  if (!dungeon) return;

  DungeonStats& stats = dungeon->dungeonStats().data;
  const Vector2Int cameraCell = DungeonExtensions::CellAt(gameContext.cameraEntity()->position().value);
  // The flag belongs to the dungeon, so a dungeon not yet drawn starts with tile sets of its own
  // size and without the cells of the last one.
  if (!stats.isRenderedFirstTime) {
    tiles.Reset(dungeon->dungeonMap().size);
    debugTiles.Reset(dungeon->dungeonMap().size);
    CreateEnteringTiles(cameraCell, SightHalfExtents(), std::nullopt);
    stats.isRenderedFirstTime = true;
    isFillingWindow = true;
    firstRenderFrame = Time::FrameCount();
    return;
  }
  // While the window is being filled every step may go on; afterwards only one frame in fifteen
  // does any work.
  if (!isFillingWindow && Time::FrameCount() % kFramesBetweenUpdates != 0) return;
  // Nor do the later steps of the frame that builds the mine, which a slow frame holds.
  if (isFillingWindow && Time::FrameCount() <= firstRenderFrame + 1) return;

  StoreLeavingTiles(cameraCell);
  const std::optional<int> budget = isFillingWindow ? std::optional(kRocksPerFillingStep) : std::nullopt;
  // A result of false means that the budget ran out, so the next step goes on. The tile set skips
  // what is already made: 130 outstanding rocks take steps of 60, 60 and 10.
  isFillingWindow = !CreateEnteringTiles(cameraCell, kWindowHalfExtents, budget);
}

Vector2Int RenderRocksSystem::SightHalfExtents() const {
  const Vector2 seen = gameContext.camera().cameraController->Camera().HalfExtents();
  // A view reaching 5.3 by 9 cells gives 7 by 10: rounded up, plus the margin.
  const Vector2Int cells = Vector2Int(glm::ceil(seen)) + kSightMarginCells;
  // Never larger than the window, or the next update would take the surplus rocks away again.
  return glm::min(cells, kWindowHalfExtents);
}

void RenderRocksSystem::StoreLeavingTiles(Vector2Int cameraCell) {
  const DungeonMapComponent& map = gameContext.dungeonEntity()->dungeonMap();

  for (Vector2Int cell : tiles.TakeOutside(cameraCell, kWindowHalfExtents)) {
    std::optional<RockData>& stored = DungeonExtensions::RockAt(map, cell);
    const GameEntityPtr rock = ContextsExtensions::GetEntityAtGridCell(gameContext, kDungeonGrid, kRockLayer, cell);
    // A cell in the set whose rock entity is gone has lost its rock, so the map must forget it
    // too.
    if (!rock) stored.reset();
    // Also passes over a rock that was just broken: its cell is already empty, and its rubble is
    // left to its own timer.
    if (!stored) continue;

    // CreateRock reads these values back, so a damaged rock returns as damaged as it was left.
    stored->health = rock->health().current;
    stored->remainingOre = rock->remainingOre().amount;
    rock->SetDestroyed(true);
  }

  for (Vector2Int cell : debugTiles.TakeOutside(cameraCell, kWindowHalfExtents)) {
    const GameEntityPtr tile =
        ContextsExtensions::GetEntityAtGridCell(gameContext, kDungeonGrid, kFlowFieldLayer, cell);
    // Flow field tiles have no state to save.
    if (tile) tile->SetDestroyed(true);
  }
}

bool RenderRocksSystem::CreateEnteringTiles(Vector2Int cameraCell, Vector2Int halfExtents, std::optional<int> budget) {
  const DungeonMapComponent& map = gameContext.dungeonEntity()->dungeonMap();
  const bool showsFlowField = gameContext.dungeonStats().data.debugFollowing;
  const Vector2Int first = glm::max(cameraCell - halfExtents, 0);
  const Vector2Int last = glm::min(cameraCell + halfExtents, map.size - 1);

  int made = 0;
  for (Vector2Int cell = first; cell.x <= last.x; ++cell.x) {
    for (cell.y = first.y; cell.y <= last.y; ++cell.y) {
      // Tested before a rock is made, so a step never exceeds its budget. If the budget is used up
      // exactly by the last rock, a later step may find nothing to do and finish the filling.
      if (budget && made == *budget) return false;
      const std::optional<RockData>& rock = DungeonExtensions::RockAt(map, cell);
      // Insert comes second, so cells without a rock do not enter the set of rocks. It fails for a
      // cell already handled, which prevents a second entity there.
      if (rock && tiles.Insert(cell)) {
        CreateRock(cell, *rock, ConfigManager::GetConfig(rock->id)->rockConfig().initialHealth);
        ++made;
      } else if (!rock && showsFlowField && debugTiles.Insert(cell)) {
        CreateFlowFieldTile(cell);
        ++made;
      }
    }
  }
  return true;
}

void RenderRocksSystem::CreateRock(Vector2Int cell, const RockData& rockData, double maxHealth) {
  // Made once: a new mine makes hundreds of rocks in one frame.
  static const std::string kRockPrefab = "Prefabs/Game/Rock";
  GameEntity& rock = CreateTile(kRockPrefab, cell, kRockLayer);
  // The current health comes from the map and the maximum from the config, as ore is shed
  // according to the share of health lost.
  rock.AddHealth(rockData.health, maxHealth);
  rock.AddConfigId(rockData.id);
  rock.AddRemainingOre(rockData.remainingOre);
}

void RenderRocksSystem::CreateFlowFieldTile(Vector2Int cell) {
  CreateTile("Prefabs/Game/FlowFieldTile", cell, kFlowFieldLayer);
}

GameEntity& RenderRocksSystem::CreateTile(const std::string& prefab, Vector2Int cell, int layer) {
  GameEntity& tile = gameContext.CreateEntity();
  tile.SetRock(true);
  tile.AddPrefab(prefab);
  tile.AddPosition(ToVector3(cell));
  tile.AddScale(Vector3(kTileScale));
  tile.AddRotation({});
  // This entry in the grid is how a rock is found again by its cell when it leaves the window or a
  // pod lands on it.
  GridElementExtensions::AddGridElement(tile, kDungeonGrid, layer, cell, {1, 1});
  tile.AddUniqueId(NewGuid());
  return tile;
}

// Break removes the Rock flag, so rubble is not handled again.
bool RockHealthSystem::ShouldProcessEntity(GameEntity& entity) { return entity.isRock(); }

void RockHealthSystem::HandleHealthEntity(GameEntity& rock) {
  // Ore comes first, so that what the last blow has earned falls before the rock breaks.
  DropOre(rock);
  if (rock.health().current <= kBrokenHealth) Break(rock);
}

void RockHealthSystem::DropOre(GameEntity& rock) {
  const RockConfigComponent& config = ConfigManager::GetConfig(rock)->rockConfig();
  const HealthComponent& health = rock.health();
  // dropAmount and the maximum health are divisors below, so zero must not get past here.
  if (config.oreId.empty() || config.dropAmount <= 0 || health.max <= 0) return;

  const double healthSharePerOre = 1 / config.dropAmount;
  // With a dropAmount of 4 and 40 of 100 health left, 0.6 / 0.25 = 2.4 rounds to 2 pieces due.
  const int due = RoundToInt((1 - health.current / health.max) / healthSharePerOre);
  // Compares with the pieces already shed, not with the last health, so one heavy blow can drop
  // several. If 2 are due and 3 of 4 remain, one more falls. Each pass lowers the remaining ore,
  // which ends the loop.
  while (due > RoundToInt(config.dropAmount - rock.remainingOre().amount)) {
    CollectExtensions::DropCollectable(config.oreId, 1, rock.position().value, false);
    rock.ReplaceRemainingOre(rock.remainingOre().amount - 1);
  }
}

void RockHealthSystem::Break(GameEntity& rock) {
  rock.SetRock(false);
  // The entity stays for a moment as rubble, although it no longer counts as a rock.
  rock.AddDestroyTimer(0, kRubbleSeconds);
  const Vector2Int cell = GridElementExtensions::GetGridPosition(rock.gridElementPosition());
  // Otherwise the rock would be made anew when its cell next enters the window.
  DungeonExtensions::RockAt(gameContext.dungeonEntity()->dungeonMap(), cell).reset();
  GameServices::EffectHandler().PlayAudio(Constants::Effects::ROCK_DESTROY);
}

SpendableProductSystem::SpendableProductSystem(Contexts& contexts) : gameContext(contexts.game) {}

void SpendableProductSystem::Initialize() {
  group = gameContext.GetGroup(GameMatcher::AllOf(GameMatcher::SpendableProduct, GameMatcher::SpawnSpendableProduct)
                                   .NoneOf(GameMatcher::Destroyed));
}

void SpendableProductSystem::Execute() { buffer = group.Snapshot(); }
