// The fixture for what happens inside a dungeon run. Unless a test patches it again, "dungeon_2" is an
// empty floor without enemies, with a goal of 10, on which the test places what it needs.
#pragma once

#include <string>

#include "ecs/game.h"
#include "support/game/autopilot.h"
#include "support/game/game_test.h"
#include "support/host/player.h"

class RunTest : public GameTest {
 protected:
  RunTest();

  // Starts the game if need be, and returns once the map exists.
  void RequestRun(const std::string& dungeonId = "dungeon_2");
  // The same, but returns when the run is playable, with the hero still in the landing pod.
  void Land(const std::string& dungeonId = "dungeon_2");
  // The same, but with the pod gone and the hero standing in the middle of the map.
  void LandAndStepOut();
  // Leaves as the pause popup does.
  void LeaveRun();
  // Starts the game, taps Play on the home screen as a player would, and lets the bot play that run to its end.
  RunOutcome PlayFromHome();

  // Puts the hero there, and lets the camera and the rocks catch up.
  void TeleportHero(Vector2 position);
  // Writes a rock at full health into the map. Its entity comes with StreamRocks.
  void PlaceRock(Vector2Int cell, const std::string& rockId);
  void StreamRocks();

  static GameEntity& Dungeon() { return *gameContext().dungeonEntity(); }
  static GameEntity& Hero() { return *gameContext().heroEntity(); }
  static DungeonStats& Stats() { return gameContext().dungeonStats().data; }
  static std::optional<RockData>& MapRock(Vector2Int cell);
  static GameEntityPtr RockEntity(Vector2Int cell);

  static constexpr Vector2Int kMiddle{40, 50};

  Player player;
};
