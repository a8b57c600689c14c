/*
 * Reads the level table from config on each call and keeps no copy of it.
 */
#include "meta/player/player_level_extensions.h"

#include "core/config/config_manager.h"
#include "ecs/config.h"
#include "ecs/meta.h"

namespace {

const std::vector<PlayerLevelData>& Levels() {
  return ConfigManager::GetConfig("player_level_data")->playerLevelConfig().levels;
}

}  // namespace

namespace PlayerLevelExtensions {

// With 10 levels, level 12 reads index min(12, 10) - 1 = 9. Level 0 gives -1, which at() rejects
// by throwing.
const PlayerLevelData& GetLevelData(int level) { return Levels().at(std::min(level, GetTotalLevel()) - 1); }

int GetRequiredXpToLevelUp(int level) { return GetLevelData(level).requiredXp; }

int GetTotalLevel() { return static_cast<int>(Levels().size()); }

bool IsLevelMaxed() { return Contexts::sharedInstance().meta.playerLevel().currentLevel >= GetTotalLevel(); }

}  // namespace PlayerLevelExtensions
