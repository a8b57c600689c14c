// The shipped dungeons, rocks, units and pods, held to what a run counts on. A slip in the data would
// otherwise show only as a line in the log, or as a run that is won before anything has been mined.
#include <array>
#include <numeric>

#include "base/text.h"
#include "core/config/config_manager.h"
#include "core/constants.h"
#include "dungeon/enemies/enemy_spawn_system.h"
#include "dungeon/run/dungeon_extensions.h"
#include "ecs/config.h"
#include "ecs/entity_link.h"
#include "ecs/game.h"
#include "host/draw/camera.h"
#include "host/physics/physics.h"
#include "host/platform/screen.h"
#include "support/game/game_test.h"

namespace {

using testing::IsEmpty;

// A rock is hit by the landing blast when its box reaches into the blast's circle.
constexpr float kBlastReach = Constants::Dungeon::POD_CLEAR_RADIUS + 0.72f;
// The landing pod comes down at least this far from the edges.
constexpr int kLandingMargin = 10;
constexpr int kMapsPerDungeon = 3;

std::vector<std::string> DungeonIds() {
  std::vector<std::string> ids;
  for (const ConfigEntity& dungeon : ConfigManager::GetConfig(ConfigMatcher::DungeonConfig)) {
    ids.push_back(dungeon.uniqueId().id);
  }
  return ids;
}

double OreIn(const RockData& rock) {
  return ConfigManager::GetConfig(rock.id)->rockConfig().oreId.empty() ? 0 : rock.remainingOre;
}

double OreOnMap(const DungeonMapComponent& map) {
  double ore = 0;
  for (const std::optional<RockData>& rock : *map.rocks) {
    if (rock) ore += OreIn(*rock);
  }
  return ore;
}

// The ore that a landing blast at each possible landing cell sets free.
std::vector<double> OreOfEachBlast(const DungeonMapComponent& map) {
  const int reach = static_cast<int>(kBlastReach);
  std::vector<double> blasts;
  for (int x = kLandingMargin; x < map.size.x - kLandingMargin; ++x) {
    for (int y = kLandingMargin; y < map.size.y - kLandingMargin; ++y) {
      double ore = 0;
      for (int dx = -reach; dx <= reach; ++dx) {
        for (int dy = -reach; dy <= reach; ++dy) {
          const std::optional<RockData>& rock = DungeonExtensions::RockAt(map, {x + dx, y + dy});
          if (rock && glm::length(Vector2(dx, dy)) <= kBlastReach) ore += OreIn(*rock);
        }
      }
      blasts.push_back(ore);
    }
  }
  return blasts;
}

std::vector<Collider*> CollidersOf(const GameEntity& entity) {
  return entity.view().controller->Object().GetComponentsInChildren<Collider>(Inactive::Include);
}

class ShippedDungeonsTest : public GameTest {
 protected:
  void SetUp() override { Start(); }

  void RequestRun(const std::string& dungeonId) {
    gameContext().CreateEntity().AddIntroduceDungeon(dungeonId);
    RunSteps();
  }

  void LeaveRun() {
    gameContext().dungeonStats().data.endType = "exit";
    gameContext().dungeonEntity()->SetExitDungeon(true);
    RunSteps(2);
  }
};

TEST_F(ShippedDungeonsTest, EachDungeonNamesOnlyWhatExistsOnAMapWithAMiddleCell) {
  using Constants::Dungeon::VISIBLE_GRID_SIZE_X, Constants::Dungeon::VISIBLE_GRID_SIZE_Y;

  TakeLog(LogType::Error);
  for (const std::string& id : DungeonIds()) {
    SCOPED_TRACE(id);
    const DungeonConfigComponent& config = ConfigManager::GetConfig(id)->dungeonConfig();
    // Enemies come from beyond the screen, so the map must reach past it on either side of the middle.
    EXPECT_EQ(config.mapSize % 2, Vector2Int(1, 1));
    EXPECT_GT(config.mapSize.x, 2 * (VISIBLE_GRID_SIZE_X + 3) + 1);
    EXPECT_GT(config.mapSize.y, 2 * (VISIBLE_GRID_SIZE_Y + 3) + 1);

    for (const std::string& entry : config.oreRocks) {
      const ConfigEntityPtr rock = ConfigManager::GetConfig(Text::Split(entry, ':').front());
      ASSERT_TRUE(rock && rock->hasRockConfig()) << entry;
      const ConfigEntityPtr ore = ConfigManager::GetConfig(rock->rockConfig().oreId);
      ASSERT_TRUE(ore) << entry;
      EXPECT_TRUE(ore->isOre() && ore->hasCollectableConfig() && ore->hasInfo()) << entry;
    }

    // The intro logs every entry that it cannot read.
    RequestRun(id);
    LeaveRun();
    EXPECT_THAT(TakeLog(LogType::Error), IsEmpty()) << "";
  }
}

TEST_F(ShippedDungeonsTest, TheGoalLiesWellAboveOneLandingBlastAndWellBelowTheOreOnTheMap) {
  for (const std::string& id : DungeonIds()) {
    SCOPED_TRACE(id);
    const double goal = ConfigManager::GetConfig(id)->dungeonConfig().collectGoal;
    for (int map = 0; map < kMapsPerDungeon; ++map) {
      RequestRun(id);
      const DungeonMapComponent& dungeonMap = gameContext().dungeonEntity()->dungeonMap();
      const std::vector<double> blasts = OreOfEachBlast(dungeonMap);
      const double meanBlast = std::accumulate(blasts.begin(), blasts.end(), 0.0) / static_cast<double>(blasts.size());

      // No landing, however lucky, fills the bag, and a usual one brings a small part of it.
      EXPECT_LT(std::ranges::max(blasts), goal);
      EXPECT_LT(meanBlast, goal / 5);
      EXPECT_GT(OreOnMap(dungeonMap), 3 * goal);
      LeaveRun();
    }
  }
}

TEST_F(ShippedDungeonsTest, UnitsRocksAndPodsHaveTheBodiesTheRunCountsOn) {
  RequestRun("dungeon_12");
  ASSERT_TRUE(RunUntil([] { return gameContext().isHero(); }));
  RunSteps();

  const GameEntity& hero = *gameContext().heroEntity();
  EXPECT_EQ(CollidersOf(hero).size(), 1u);

  const auto rocks = gameContext().GetEntities(GameMatcher::Rock);
  ASSERT_FALSE(rocks.empty());
  for (const GameEntity& rock : rocks) ASSERT_EQ(CollidersOf(rock).size(), 1u);

  for (const ConfigEntity& config : ConfigManager::GetConfig(ConfigMatcher::EnemyConfig)) {
    SCOPED_TRACE(config.uniqueId().id);
    GameEntity& enemy = EnemySpawnSystem::CreateEnemy(config, Vector2(hero.position().value) + Vector2{0, -3});
    RunSteps();
    const std::vector<Collider*> colliders = CollidersOf(enemy);
    ASSERT_EQ(colliders.size(), 1u);
    const auto* body = dynamic_cast<const CircleCollider*>(colliders[0]);
    ASSERT_TRUE(body);
    // Narrower ones slip between two rocks that touch at a corner.
    EXPECT_GE(2 * body->Radius() * body->Object().WorldScale().x, 0.5f);
    enemy.SetDestroyed(true);
  }

  // The view switches walls and door by their objects, and the cabin notices the hero from the start.
  const GameEntity& pod = *gameContext().podEntity();
  const std::vector<Collider*> podColliders = CollidersOf(pod);
  const auto isAloneOnItsObject = [](const Collider* collider) {
    return !collider->IsTrigger() && collider->Object().GetComponents<Collider>().size() == 1;
  };
  EXPECT_GE(std::ranges::count_if(podColliders, isAloneOnItsObject), 4);

  const Vector2 cabin = Vector2(pod.position().value) + Vector2{0, Constants::Dungeon::HERO_SPAWN_OFFSET};
  std::array<Collider*, 16> found{};
  const int count = Physics::OverlapCircle(cabin, 0.01f, found);
  EXPECT_TRUE(std::any_of(found.begin(), found.begin() + count, [&](const Collider* collider) {
    return collider->IsTrigger() && std::ranges::find(podColliders, collider) != podColliders.end();
  }));
}

TEST_F(ShippedDungeonsTest, TheCameraShowsLessThanTheWindowOfRocks) {
  using Constants::Dungeon::VISIBLE_GRID_SIZE_X, Constants::Dungeon::VISIBLE_GRID_SIZE_Y;
  // Half a rock at the edge, and the rounding of the camera's cell.
  constexpr float kMargin = 1;

  for (const Vector2Int window : {Vector2Int{1080, 2400}, Vector2Int{1080, 1920}, Vector2Int{1920, 1080}}) {
    SCOPED_TRACE(window.x);
    Screen::SetWindowSize(window);
    const Vector2 halfExtents = Require(Camera::Main()).HalfExtents();
    EXPECT_LT(halfExtents.x + kMargin, VISIBLE_GRID_SIZE_X);
    EXPECT_LT(halfExtents.y + kMargin, VISIBLE_GRID_SIZE_Y);
  }
}

}  // namespace
