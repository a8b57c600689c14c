// Walks the worlds and their dungeons in the order of the configuration. `maxXp` is the highest
// experience that the player's metrics have recorded.
#pragma once

#include <string>

#include "ecs/fwd.h"

namespace WorldExtensions {

// The dungeon after the player's current one, or after the given one. Null after the last.
ConfigEntityPtr GetNextDungeon();
ConfigEntityPtr GetNextDungeon(const std::string& dungeonId);

// Null for a dungeon that comes before the first world.
ConfigEntityPtr GetWorldOf(const ConfigEntity& dungeon);

// The one whose range of experience holds `maxXp`, or else the last.
ConfigEntity& GetLastUnlockedWorld(double maxXp);
ConfigEntity& GetLastUnlockedDungeon(double maxXp);
// These two give null when there is none ahead.
ConfigEntityPtr GetNextUnlockableWorld(double maxXp);
ConfigEntityPtr GetNextRewardDungeon(const ConfigEntity& world, double maxXp);

bool IsAllWorldsCompleted(double maxXp);
bool IsAllWorldsUnlocked(double maxXp);

}  // namespace WorldExtensions
