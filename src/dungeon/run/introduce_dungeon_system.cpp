/*
 * Starts a run when an entity with an IntroduceDungeon component appears. That entity itself
 * becomes the dungeon: Introduce gives it its ids, CreateDungeon adds the map, stats and bag, and
 * ScheduleLanding sends the first pod after a short delay. Each of these steps builds on the ones
 * before it. The map comes from TakeMapData, which uses one that PrepareNextMap has made ahead for
 * the same mine, or else generates it on the spot. The two share that map through ProcessState.
 */
#include "dungeon/run/introduce_dungeon_system.h"

#include "base/process_state.h"
#include "base/text.h"
#include "core/config/config_manager.h"
#include "core/constants.h"
#include "core/game_services.h"
#include "core/handlers/analytics_handler_service.h"
#include "dungeon/grid/grid_element_extensions.h"
#include "dungeon/map/map_generator.h"
#include "dungeon/pods/pod_extensions.h"
#include "dungeon/run/dungeon_extensions.h"
#include "ecs/config.h"
#include "ecs/contexts.h"
#include "ecs/game.h"
#include "ecs/meta.h"
#include "framework/services/app_services.h"
#include "framework/services/audio.h"
#include "framework/ui/ui_control_module.h"
#include "framework/utils/dbg.h"
#include "host/draw/stage.h"
#include "host/time.h"
#include "tutorial/tutorial_events.h"
#include "tutorial/tutorial_service.h"
#include "ui/meta_screen/meta_screen_extensions.h"

namespace {

constexpr float kMusicVolume = 0.3f;
constexpr float kSecondsUntilLanding = 0.5f;
constexpr int kSmoothingPasses = 5;
constexpr int kTutorialClearingRadius = 5;
constexpr char kStandardRockId[] = "mn_standard_rock";
// Several times what the largest mine takes to generate, so that making one ahead does not overrun
// the frame.
constexpr auto kMapMakingAllowance = std::chrono::milliseconds(4);

// A map made ahead, and the mine it is for.
struct NextMap {
  std::string dungeonId;
  SharedList<std::optional<RockData>> rocks;
};

bool IsTutorialRun(const DungeonConfigComponent& config) {
  return config.dungeonLevel == 1 && !GameServices::Tutorial().IsFlowCompleted(TutorialIds::kIntroduction);
}

// Cells count from 0, hence the minus one. A side of 21 gives 10; a side of 20 gives 9.5, a tie
// that CellAt sends to the even cell 10.
Vector2Int CenterOf(Vector2Int mapSize) { return DungeonExtensions::CellAt(Vector2(mapSize - 1) / 2.0f); }

// Empties a square of 11 by 11 cells: around a center at 10 it runs from 5 to 15 on each axis. On
// a small map the square can reach over the edge, where RockAt would throw, hence the bounds
// check.
void ClearTutorialLanding(const DungeonMapComponent& map) {
  const Vector2Int corner = CenterOf(map.size) - kTutorialClearingRadius;
  for (Vector2Int cell : GridElementExtensions::GetGridPositions(corner, Vector2Int(2 * kTutorialClearingRadius + 1))) {
    if (GridElementExtensions::IsInBounds(map.size, cell)) DungeonExtensions::RockAt(map, cell).reset();
  }
}

void LogMalformedEntry(const ConfigEntity& dungeon, const std::string& entry) {
  Dbg::LogError("Skipping the malformed entry \"{}\" of {}", entry, dungeon.uniqueId().id);
}

// The entries read "enemy:weight:seconds before it may spawn".
std::vector<SpawnData> ReadSpawnTable(const ConfigEntity& dungeon) {
  std::vector<SpawnData> table;
  for (const std::string& entry : dungeon.dungeonConfig().enemies) {
    const std::vector<std::string> parts = Text::Split(entry, ':');
    // A missing or unreadable number leaves an empty optional, which also spares the config
    // lookup. "bat:2:30" gives weight 2 from second 30 on, if "bat" is an enemy with a prefab. A
    // bad entry is logged and skipped, and the others still count.
    const std::optional<float> weight = parts.size() > 1 ? Text::ParseFloat(parts[1]) : std::nullopt;
    const std::optional<float> seconds = parts.size() > 2 ? Text::ParseFloat(parts[2]) : std::nullopt;
    const ConfigEntityPtr enemy = weight && seconds ? ConfigManager::GetConfig(parts[0]) : nullptr;
    if (enemy && enemy->hasEnemyConfig() && enemy->hasPrefab()) {
      table.push_back({parts[0], *weight, *seconds});
    } else {
      LogMalformedEntry(dungeon, entry);
    }
  }
  return table;
}

// The entries read "rock:count". Each becomes the next type of the table; gives the count of each type.
OrderedMap<int, int> AddRockTypes(const ConfigEntity& dungeon, const std::vector<std::string>& entries,
                                  std::vector<ConfigEntityPtr>& configByType) {
  OrderedMap<int, int> countByType;
  for (const std::string& entry : entries) {
    const std::vector<std::string> parts = Text::Split(entry, ':');
    const std::optional<int> count = parts.size() > 1 ? Text::ParseInt(parts[1]) : std::nullopt;
    const ConfigEntityPtr rock = count ? ConfigManager::GetConfig(parts[0]) : nullptr;
    if (rock && rock->hasRockConfig()) {
      // The type number is the rock's index in configByType, so the count must be stored before
      // the push. With two configs in the table, "gold:12" becomes type 2 with count 12. Skipped
      // entries use up no number.
      countByType[static_cast<int>(configByType.size())] = *count;
      configByType.push_back(rock);
    } else {
      LogMalformedEntry(dungeon, entry);
    }
  }
  return countByType;
}

// About half of the standard rocks start cracked, which makes the walls uneven to look at and to dig.
RockData NewRock(const ConfigEntity& config, RandomGenerator& random) {
  RockData rock{config.uniqueId().id, config.rockConfig().initialHealth, config.rockConfig().dropAmount};
  // A cracked rock keeps between half and all of its initial health: a draw of 0.4 turns 100 into
  // 70.
  if (rock.id == kStandardRockId && random.NextDouble() <= 0.5) rock.health *= std::lerp(0.5, 1.0, random.NextDouble());
  return rock;
}

}  // namespace

IntroduceDungeonSystem::IntroduceDungeonSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game.CreateCollector(GameMatcher::IntroduceDungeon)),
      gameContext(contexts.game),
      metaContext(contexts.meta) {}

// Execute reads the component without asking for it, so entities that no longer have it must be
// dropped here.
bool IntroduceDungeonSystem::Filter(GameEntity& entity) { return entity.hasIntroduceDungeon(); }

void IntroduceDungeonSystem::Execute(const GameEntities& requests) {
  for (GameEntity& request : requests) {
    if (const ConfigEntityPtr config = ConfigManager::GetConfig(request.introduceDungeon().id)) {
      Introduce(request, *config);
    } else {
      request.SetDestroyed(true);  // Left standing, it would block every later request.
    }
  }
}

void IntroduceDungeonSystem::Introduce(GameEntity& request, const ConfigEntity& dungeonConfigEntity) {
  AppServices::Audio().PlayMusic(Constants::Effects::BOARD_MUSIC, kMusicVolume);
  TutorialEvents::DungeonStarted.SendEvent();

  const std::string& id = dungeonConfigEntity.uniqueId().id;
  // From here on the request is what dungeonEntity() returns, which CreateDungeon and
  // ScheduleLanding depend on.
  request.AddDungeon(id);
  request.AddUniqueId(id);
  request.AddConfigId(id);

  CreateJoystick();
  LoadPanels();
  CreateDungeon(dungeonConfigEntity);
  ScheduleLanding(dungeonConfigEntity);

  ++metaContext.playerMetrics().data.numberOfTimesPlayedCurrentMine;
  GameServices::AnalyticsHandler().SendMineStartEvent();
}

void IntroduceDungeonSystem::CreateJoystick() { ConfigManager::AddUniqueId(gameContext.SetJoystick(false, {}, {})); }

void IntroduceDungeonSystem::LoadPanels() {
  // The home screen stays on the window while this step builds the mine, which the next frame paints whole.
  Stage::HoldThisFrame();
  MetaScreenExtensions::Hide(/*animated=*/false);
  UIBasePanels::Show(Constants::PanelBase::DUNGEON, /*showImmediately=*/true);
}

void IntroduceDungeonSystem::CreateDungeon(const ConfigEntity& dungeonConfigEntity) {
  const DungeonConfigComponent& config = dungeonConfigEntity.dungeonConfig();
  GameEntity& dungeon = *gameContext.dungeonEntity();

  dungeon.AddDungeonStats({});
  dungeon.dungeonStats().data.enemies = ReadSpawnTable(dungeonConfigEntity);
  dungeon.AddDungeonMap(config.mapSize, TakeMapData(dungeonConfigEntity), nullptr);
  // The clearing is not part of the generated map, so it is cut here, whether the map was made
  // ahead or just now. It needs the map component to be in place.
  if (IsTutorialRun(config)) ClearTutorialLanding(dungeon.dungeonMap());

  dungeon.AddPrefab(dungeonConfigEntity.prefab().path);
  dungeon.AddPosition(ToVector3(CenterOf(config.mapSize)));
  dungeon.AddScale({1, 1, 1});
  dungeon.AddBag(MakeMap<std::string, int>());
  dungeon.AddDungeonObjective(0, config.collectGoal);

  // The landing delay runs in scaled seconds, so a slowed or stopped clock would hold the pod
  // back.
  Time::SetScale(1);
  CreateBoosters(config.boosterSetId);
}

void IntroduceDungeonSystem::CreateBoosters(const std::string& boosterSetId) {
  GameEntity& boosters = gameContext.CreateEntity();
  boosters.SetDungeonBoosters(true);
  ConfigManager::AddUniqueId(boosters);
  boosters.AddLevel(1);
  boosters.AddPiece(0);
  boosters.AddConfigId(boosterSetId);
  boosters.AddCollectedBoosters(MakeList<std::string>());
}

void IntroduceDungeonSystem::ScheduleLanding(const ConfigEntity& dungeonConfigEntity) {
  const DungeonConfigComponent& config = dungeonConfigEntity.dungeonConfig();
  // In the introduction the pod comes down in the middle of the square that ClearTutorialLanding
  // has emptied.
  const Vector2 cell = IsTutorialRun(config) ? Vector2(CenterOf(config.mapSize)) : PodExtensions::GetRandomRescuePos();

  // Written into the stats that CreateDungeon added, and known before the pod exists. The callback
  // below copies the cell, as it runs long after this method has returned.
  gameContext.dungeonStats().data.podLandPos = ToVector3(cell);
  DungeonExtensions::DelayedCallInRun(gameContext, kSecondsUntilLanding,
                                      [cell] { PodExtensions::CreatePod(cell, true); });
}

// True means there is nothing left to prepare: a run is on, no configured mine is chosen, or its
// map is ready. False means only that too little time remains before the deadline, so the call is
// worth repeating. A map kept for a different mine is replaced.
bool IntroduceDungeonSystem::PrepareNextMap(std::chrono::steady_clock::time_point deadline) {
  const Contexts& contexts = Contexts::sharedInstance();
  if (contexts.game.hasDungeon() || !contexts.meta.hasCurrentDungeon()) return true;
  const std::string& id = contexts.meta.currentDungeon().id;
  NextMap& next = ProcessState<NextMap>();
  if (next.rocks && next.dungeonId == id) return true;
  const ConfigEntityPtr config = ConfigManager::GetConfig(id);
  if (!config || !config->hasDungeonConfig()) return true;
  if (std::chrono::steady_clock::now() + kMapMakingAllowance > deadline) return false;

  next = {id, GenerateMapData(*config, kSmoothingPasses)};
  return true;
}

SharedList<std::optional<RockData>> IntroduceDungeonSystem::TakeMapData(const ConfigEntity& dungeonConfigEntity) {
  NextMap& next = ProcessState<NextMap>();
  // The exchange leaves the store empty, so a map serves a single run. The run changes the rocks
  // in this very list, and a second run given the same one would begin with a mine already dug.
  if (next.rocks && next.dungeonId == dungeonConfigEntity.uniqueId().id) return std::exchange(next, {}).rocks;
  return GenerateMapData(dungeonConfigEntity, kSmoothingPasses);
}

SharedList<std::optional<RockData>> IntroduceDungeonSystem::GenerateMapData(const ConfigEntity& dungeonConfigEntity,
                                                                            int iterations) {
  const DungeonConfigComponent& config = dungeonConfigEntity.dungeonConfig();
  RockGrid grid = MapGenerator::GenerateMap(config.mapSize.x, config.mapSize.y, config.fillRate, iterations);

  // Index 0 is a placeholder, which makes the standard rock type 1 and the first ore type 2. Both
  // calls below extend this same table, so special ores are numbered after the ordinary ones.
  std::vector<ConfigEntityPtr> configByType{nullptr, ConfigManager::GetConfig(kStandardRockId)};
  MapGenerator::AddOreRocks(grid, AddRockTypes(dungeonConfigEntity, config.oreRocks, configByType));
  MapGenerator::AddSpecialOreRocks(grid, AddRockTypes(dungeonConfigEntity, config.specialOreRocks, configByType),
                                   Constants::Dungeon::CLEAR_RADIUS);

  RandomGenerator random;
  const Vector2Int size = grid.Size();
  std::vector<std::optional<RockData>> rocks(static_cast<size_t>(size.x) * size.y);
  for (Vector2Int cell{}; cell.x < size.x; ++cell.x) {
    for (cell.y = 0; cell.y < size.y; ++cell.y) {
      if (const int type = grid.At(cell); type != RockGrid::kFree) {
        // The index has to follow the layout that RockAt reads: x plus y times the width. In a
        // grid 30 wide, cell (4, 2) goes to entry 64. Free cells keep their empty optional, which
        // stands for no rock.
        rocks[cell.x + static_cast<size_t>(cell.y) * size.x] = NewRock(*configByType[type], random);
      }
    }
  }
  return MakeList(std::move(rocks));
}
