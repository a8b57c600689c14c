/*
 * Answers where an amount of experience, or a dungeon, stands among the configured worlds. A world
 * has no range of its own here: it starts where its first dungeon starts and ends where its last
 * one ends. The lookups take the first match in configuration order and keep no state, so they
 * depend on that order and on current configuration.
 */
#include "meta/worlds/world_extensions.h"

#include "core/config/config_manager.h"
#include "ecs/config.h"
#include "ecs/meta.h"
#include "framework/utils/dbg.h"

namespace {

ConfigEntities Worlds() { return ConfigManager::GetConfig(ConfigMatcher::WorldConfig); }

ConfigEntities Dungeons() { return ConfigManager::GetConfig(ConfigMatcher::DungeonConfig); }

// Needs at least one element, since the index is the size less one.
ConfigEntity& Last(const ConfigEntities& configs) { return configs[configs.size() - 1]; }

// A world has to list a dungeon: with an empty list, at() throws here and in EndXp.
double StartXp(const ConfigEntity& world) {
  return ConfigManager::GetConfig(world.worldConfig().dungeonIds.at(0))->dungeonConfig().startXp;
}

double EndXp(const ConfigEntity& world) {
  const std::vector<std::string>& ids = world.worldConfig().dungeonIds;
  return ConfigManager::GetConfig(ids.at(ids.size() - 1))->dungeonConfig().requiredXp;
}

}  // namespace

namespace WorldExtensions {

ConfigEntityPtr GetNextDungeon() { return GetNextDungeon(Contexts::sharedInstance().meta.currentDungeon().id); }

ConfigEntityPtr GetNextDungeon(const std::string& dungeonId) {
  const ConfigEntities dungeons = Dungeons();
  // Levels count from 1, so a dungeon's level is the position of the one after it.
  const int level = ConfigManager::GetConfig(dungeonId)->dungeonConfig().dungeonLevel;
  Dbg::Log("Current dungeon level: {0} {1}", level, dungeons.size());
  // With five dungeons, level 3 gives index 3, the fourth dungeon, while level 5 fails the
  // comparison and gives null. This holds only while levels run without gaps in list order.
  return std::cmp_less(level, dungeons.size()) ? &dungeons[level] : nullptr;
}

ConfigEntityPtr GetWorldOf(const ConfigEntity& dungeon) {
  for (ConfigEntity& world : Worlds()) {
    if (Contains(world.worldConfig().dungeonIds, dungeon.uniqueId().id)) return world;
  }
  return nullptr;
}

// The start belongs to the range and the end does not. With worlds of 0 to 100 and 100 to 300, 100
// gives the second. A value outside all ranges falls through to the last world.
ConfigEntity& GetLastUnlockedWorld(double maxXp) {
  for (ConfigEntity& world : Worlds()) {
    if (StartXp(world) <= maxXp && maxXp < EndXp(world)) return world;
  }
  return Last(Worlds());
}

ConfigEntity& GetLastUnlockedDungeon(double maxXp) {
  for (ConfigEntity& dungeon : Dungeons()) {
    if (dungeon.dungeonConfig().startXp <= maxXp && maxXp < dungeon.dungeonConfig().requiredXp) return dungeon;
  }
  return Last(Dungeons());
}

ConfigEntityPtr GetNextUnlockableWorld(double maxXp) {
  for (ConfigEntity& world : Worlds()) {
    // Strictly greater, so a world whose start has just been reached no longer counts as ahead.
    if (StartXp(world) > maxXp) return world;
  }
  return nullptr;
}

// Dungeons without rewards are passed over, so the result may lie beyond the one being played.
// Each id looked at must have a configuration, because it is dereferenced unchecked.
ConfigEntityPtr GetNextRewardDungeon(const ConfigEntity& world, double maxXp) {
  for (const std::string& id : world.worldConfig().dungeonIds) {
    ConfigEntity& dungeon = *ConfigManager::GetConfig(id);
    const bool hasRewards = dungeon.hasRewardConfig() && !dungeon.rewardConfig().rewardFunctions.empty();
    if (hasRewards && maxXp < dungeon.dungeonConfig().requiredXp) return dungeon;
  }
  return nullptr;
}

// Measured at the end of the last world, where IsAllWorldsUnlocked uses its start. If that world
// runs from 500 to 900, 600 means unlocked but not completed.
bool IsAllWorldsCompleted(double maxXp) { return maxXp >= EndXp(Last(Worlds())); }

bool IsAllWorldsUnlocked(double maxXp) { return maxXp >= StartXp(Last(Worlds())); }

}  // namespace WorldExtensions
