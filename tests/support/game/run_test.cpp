/*
 * Drives the game's own contexts from a test: a run is requested by adding an entity, and the host
 * is then stepped until the contexts show the result. Stepping out builds on landing, and landing
 * on the request. A rock lives in two places, the map that PlaceRock writes and the entity that
 * RockEntity finds, and frames have to pass before the first brings about the second.
 */
#include "support/game/run_test.h"

#include "core/config/config_manager.h"
#include "dungeon/grid/grid_element_extensions.h"
#include "dungeon/run/dungeon_extensions.h"
#include "ecs/config.h"
#include "ecs/entity_link.h"

RunTest::RunTest() {
  PatchConfig(R"({"dungeon_2": {"DungeonConfig": {
    "mapSize": {"x": 81, "y": 101}, "fillRate": 0, "oreRocks": [], "specialOreRocks": [], "collectGoal": 10,
    "enemies": [], "initialEnemyAmount": 0}}})");
}

void RunTest::RequestRun(const std::string& dungeonId) {
  if (!HasStarted()) Start();
  gameContext().CreateEntity().AddIntroduceDungeon(dungeonId);
  RunSteps();
}

void RunTest::Land(const std::string& dungeonId) {
  RequestRun(dungeonId);
  ASSERT_TRUE(RunUntil([] { return DungeonExtensions::IsPlayable(gameContext()); }));
}

void RunTest::LandAndStepOut() {
  Land();
  // The second teleport waits until the pod flag is gone, so the hero reaches kMiddle in a run
  // that is past the pod.
  TeleportHero(Vector2(Hero().position().value) - Vector2{0, 4});
  ASSERT_TRUE(RunUntil([] { return !gameContext().isPod(); }));
  TeleportHero(kMiddle);
}

void RunTest::LeaveRun() {
  Stats().endType = "exit";
  Dungeon().SetExitDungeon(true);
  RunSteps();
}

RunOutcome RunTest::PlayFromHome() {
  Start();
  player.Tap("Play");
  player.Wait(1);
  return Autopilot(player).Play();
}

void RunTest::TeleportHero(Vector2 position) {
  Hero().view().controller->Object().SetPosition(ToVector3(position));
  RunSteps(2);
  StreamRocks();
}

void RunTest::PlaceRock(Vector2Int cell, const std::string& rockId) {
  const RockConfigComponent& config = ConfigManager::GetConfig(rockId)->rockConfig();
  // Replaces whatever the cell held, and takes health and drop from the configuration, so patched
  // values count.
  MapRock(cell) = RockData{rockId, config.initialHealth, config.dropAmount};
}

void RunTest::StreamRocks() {
  // The window moves in every fifteenth frame, and only when that frame has a step.
  constexpr int kFramesOfTwoUpdates = 31;
  // Any 30 frames in a row hold two fifteenth ones, and the 31st is one to spare.
  RunFrames(kFramesOfTwoUpdates);
}

std::optional<RockData>& RunTest::MapRock(Vector2Int cell) {
  return DungeonExtensions::RockAt(Dungeon().dungeonMap(), cell);
}

GameEntityPtr RunTest::RockEntity(Vector2Int cell) {
  return ContextsExtensions::GetEntityAtGridCell(gameContext(), GridElementExtensions::kDungeonGrid,
                                                 GridElementExtensions::kRockLayer, cell);
}
