// The plain records and enumerations that the components of a dungeon run hold.
#pragma once

#include <boost/describe.hpp>
#include <string>
#include <vector>

#include "base/vector.h"

// A map cell that holds a rock. It keeps the rock's state while the rock has no entity.
struct RockData {
  std::string id;
  double health = 0;
  double remainingOre = 0;
};
BOOST_DESCRIBE_STRUCT(RockData, (), (id, health, remainingOre))

// A row of the run's spawn table.
struct SpawnData {
  std::string enemyId;
  float weight = 0;
  float durationToSpawn = 0;  // Seconds of the run after which the enemy may appear.
};
BOOST_DESCRIBE_STRUCT(SpawnData, (), (enemyId, weight, durationToSpawn))

// The bookkeeping of one run: changed in place, and never saved.
struct DungeonStats {
  std::string endType;  // "completed", "failed" or "exit".
  std::string dungeonId;
  float duration = 0;
  float userDuration = 0;  // Seconds since the player first steered.
  Vector3 podLandPos{};    // Where the camera looks while there is no hero.
  bool isPodLandBefore = false;
  bool isRescuePodTrigerred = false;
  bool isPodLeftBefore = false;
  Vector2Int lastMapPos{};  // The hero's cell when the flow field was last asked for.
  bool isPathfindingRunning = false;
  bool debugFollowing = false;
  bool isRenderedFirstTime = false;
  std::vector<SpawnData> enemies;
  int numberOfKills = 0;
  bool isDungeonCompleted = false;
  std::vector<std::string> boosterList;
  std::string itemId;
  int itemLevel = 0;
  int rank = 0;
  double earnedXp = 0;
  std::string givenBag;
};
BOOST_DESCRIBE_STRUCT(DungeonStats, (),
                      (endType, dungeonId, duration, userDuration, podLandPos, isPodLandBefore, isRescuePodTrigerred,
                       isPodLeftBefore, lastMapPos, isPathfindingRunning, debugFollowing, isRenderedFirstTime, enemies,
                       numberOfKills, isDungeonCompleted, boosterList, itemId, itemLevel, rank, earnedXp, givenBag))

struct PodStats {
  bool isFirstTime = false;  // The pod that brings the hero.
  bool isAreaCleared = false;
};
BOOST_DESCRIBE_STRUCT(PodStats, (), (isFirstTime, isAreaCleared))

// A piece of interface that hangs over an entity: its template, and the unique id of its own entity.
struct AssignedContextUI {
  std::string pathToPrefab;
  std::string uid;
};
BOOST_DESCRIBE_STRUCT(AssignedContextUI, (), (pathToPrefab, uid))

enum class AttackerType { Melee, Ranged };
BOOST_DESCRIBE_ENUM(AttackerType, Melee, Ranged)

enum class SpendableType { SELL_ITEM, PURCHASE, ADD_TO_WORKER_BAG, ADD_TO_PLAYER };
BOOST_DESCRIBE_ENUM(SpendableType, SELL_ITEM, PURCHASE, ADD_TO_WORKER_BAG, ADD_TO_PLAYER)
