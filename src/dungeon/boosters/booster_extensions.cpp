/*
 * Finds the pieces needed for the next pod, capping the one-based level at the table's size: level
 * 7 of 5 reads index 4.
 */
#include "dungeon/boosters/booster_extensions.h"

#include "core/config/config_manager.h"
#include "ecs/config.h"
#include "ecs/game.h"

int BoostersExtension::GetRequiredPieceForNextBoosterPod(const GameEntity& dungeonBoostersEntity) {
  const std::vector<BoostersData>& levels =
      ConfigManager::GetConfig(dungeonBoostersEntity)->dungeonBoostersConfig().levels;
  return levels.at(std::min<int>(dungeonBoostersEntity.level().value, std::ssize(levels)) - 1).requiredPiece;
}
