/*
 * Answers questions about the run from the dungeon entity, its map and the configs, and switches
 * the player to another dungeon. World positions become cells through CellAt, and cells become
 * entries of the map's rock list through RockAt, so the layout of that list is settled there. The
 * functions keep no state of their own; SetDungeon writes to the meta context, and
 * DelayedCallInRun hands its callback to the lifecycle service.
 */
#include "dungeon/run/dungeon_extensions.h"

#include <algorithm>
#include <stdexcept>

#include "base/math.h"
#include "base/text.h"
#include "core/config/config_manager.h"
#include "core/constants.h"
#include "dungeon/grid/grid_element_extensions.h"
#include "ecs/config.h"
#include "ecs/game.h"
#include "ecs/meta.h"
#include "framework/lifecycle/lifecycle_service.h"
#include "framework/services/app_services.h"
#include "framework/utils/console_declarations.h"

namespace DungeonExtensions {

bool IsPlayable(GameContext& gameContext) {
  const GameEntityPtr dungeon = gameContext.dungeonEntity();
  return dungeon && dungeon->isPlayableDungeon() && !dungeon->isPauseDungeon();
}

// Needs a camera entity. The comparison is strict: a size of 5 would admit distances up to 4 cells
// on either side.
bool IsOnScreen(const GameEntity& entity) {
  const GameEntity& camera = *Contexts::sharedInstance().game.cameraEntity();
  const Vector2Int distance = glm::abs(CellAt(entity.position().value) - CellAt(camera.position().value));
  return distance.x < Constants::Dungeon::VISIBLE_GRID_SIZE_X && distance.y < Constants::Dungeon::VISIBLE_GRID_SIZE_Y;
}

Vector2Int CellAt(Vector2 position) { return {RoundToInt(position.x), RoundToInt(position.y)}; }

int SortingOrderAt(float y) { return Constants::Dungeon::SORTNG_LAYER_COEF * SaturatingCast(-y); }

// The list holds the map row by row: in a map 10 wide, cell (3, 2) is entry 23. The bounds check
// has to come first, because (10, 0) would pass at() and give the rock of (0, 1). The reference
// leads into the shared list, so writing to it changes the map even though the component is const.
std::optional<RockData>& RockAt(const DungeonMapComponent& map, Vector2Int cell) {
  if (!GridElementExtensions::IsInBounds(map.size, cell)) throw std::out_of_range("The cell is outside the map");
  return Require(map.rocks).at(cell.x + cell.y * map.size.x);
}

std::vector<Vector2Int> OreRocksWithin(GameContext& gameContext, const Rect& area) {
  std::vector<Vector2Int> cells;
  const GameEntityPtr dungeon = gameContext.dungeonEntity();
  if (!dungeon || !dungeon->hasDungeonMap()) return cells;

  const DungeonMapComponent& map = dungeon->dungeonMap();
  // Cells lie at whole coordinates, so an area from 0.4 to 2.6 covers cells 1 and 2. Clamping to
  // the map keeps RockAt from throwing.
  const Vector2Int first = glm::max(Vector2Int(glm::ceil(area.Min())), Vector2Int{});
  const Vector2Int last = glm::min(Vector2Int(glm::floor(area.Max())), map.size - 1);
  for (int y = first.y; y <= last.y; ++y) {
    for (int x = first.x; x <= last.x; ++x) {
      const std::optional<RockData>& rock = RockAt(map, {x, y});
      if (!rock) continue;
      const ConfigEntityPtr config = ConfigManager::GetConfig(rock->id);
      if (config && !config->rockConfig().oreId.empty()) cells.emplace_back(x, y);
    }
  }
  return cells;
}

void DelayedCallInRun(GameContext& gameContext, float seconds, Callback call) {
  // Holds the run of this moment, not the one that exists when the time is up. Without a run the
  // call is never made.
  const GameEntityRef run = gameContext.dungeonEntity();
  AppServices::Lifecycle().DelayedCall(seconds, [run, call = std::move(call)] {
    if (run && !run->isExitDungeon()) call();
  });
}

ConfigEntityPtr GetNextDungeon() {
  const double xp = ConfigManager::GetMetaEntity(Constants::Currency::XP)->currency().amount;
  // The first match in config order wins, not the lowest startXp. A dungeon whose startXp equals
  // the xp counts as reached.
  for (ConfigEntity& dungeon : ConfigManager::GetConfig(ConfigMatcher::DungeonConfig)) {
    if (dungeon.dungeonConfig().startXp > xp) return dungeon;
  }
  return nullptr;
}

void SetDungeon(const std::string& dungeonId) {
  // A save that names a dungeon without config could not be played again.
  const ConfigEntities dungeons = ConfigManager::GetConfig(ConfigMatcher::DungeonConfig);
  const bool isConfigured = std::any_of(dungeons.begin(), dungeons.end(), [&dungeonId](const ConfigEntity& dungeon) {
    return dungeon.uniqueId().id == dungeonId;
  });
  // Thrown before either write, so the saved id and the current dungeon component stay in
  // agreement.
  if (!isConfigured) throw std::invalid_argument("There is no dungeon \"" + dungeonId + "\"");
  MetaContext& meta = Contexts::sharedInstance().meta;
  meta.playerMetrics().data.currentDungeonId = dungeonId;
  meta.ReplaceCurrentDungeon(dungeonId);
}

ConsoleTypeDeclarations ConsoleDeclarations() {
  ConsoleTypeDeclarations declarations{.name = "DungeonExtensions"};
  declarations.operations.push_back(
      ConsoleOperation::Of("SetDungeon", &SetDungeon).Command("set_dungeon").Parameters({"dungeonId"}));
  declarations.operations.push_back(ConsoleOperation::Completer("CurrencyIdAutoComplete", &CurrencyIdAutoComplete)
                                        .Completes("set_dungeon", "dungeonId"));
  return declarations;
}

// Despite the name, it searches dungeon ids.
std::vector<std::string> CurrencyIdAutoComplete(const std::string& text) {
  std::vector<std::string> ids;
  for (const ConfigEntity& dungeon : ConfigManager::GetConfig(ConfigMatcher::DungeonConfig)) {
    if (Text::Contains(dungeon.uniqueId().id, text)) ids.push_back(dungeon.uniqueId().id);
  }
  return ids;
}

}  // namespace DungeonExtensions
