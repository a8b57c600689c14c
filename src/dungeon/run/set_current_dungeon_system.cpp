/*
 * Keeps the current dungeon in step with the player's xp. Initialize makes the first choice; after
 * that a change of the xp currency makes Execute compare the amount with the current dungeon's
 * range and search the configurations again only when it lies outside. Execute reads the current
 * dungeon, so one has to be set before it runs.
 */
#include "dungeon/run/set_current_dungeon_system.h"

#include "core/config/config_manager.h"
#include "core/constants.h"
#include "core/game_services.h"
#include "core/handlers/analytics_handler_service.h"
#include "ecs/config.h"
#include "ecs/meta.h"

namespace {

double CurrentXp() { return ConfigManager::GetMetaEntity(Constants::Currency::XP)->currency().amount; }

}  // namespace

SetCurrentDungeonSystem::SetCurrentDungeonSystem(Contexts& contexts)
    : ReactiveSystem(contexts.meta.CreateCollector(MetaMatcher::Currency)), metaContext(contexts.meta) {}

void SetCurrentDungeonSystem::Initialize() { SetCurrentDungeon(CurrentXp()); }

// The collector wakes for every currency, and only xp matters here.
bool SetCurrentDungeonSystem::Filter(MetaEntity& entity) {
  return entity.hasUniqueId() && entity.uniqueId().id == Constants::Currency::XP;
}

void SetCurrentDungeonSystem::Execute(const MetaEntities&) {
  const double xp = CurrentXp();
  const DungeonConfigComponent& current = ConfigManager::GetConfig(metaContext.currentDungeon().id)->dungeonConfig();
  // The range includes startXp and excludes requiredXp: with 100 and 250, an xp of 100 stays and
  // 250 moves on.
  if (xp >= current.requiredXp || xp < current.startXp) SetCurrentDungeon(xp);

  // Raised only after the choice above, which compares xp with the old maximum. Raised earlier, it
  // would hide a first visit.
  double& maxXp = metaContext.playerMetrics().data.maxXp;
  maxXp = std::max(maxXp, xp);
}

void SetCurrentDungeonSystem::SetCurrentDungeon(double xp) {
  const ConfigEntities dungeons = ConfigManager::GetConfig(ConfigMatcher::DungeonConfig);
  for (const ConfigEntity& dungeon : dungeons) {
    const DungeonConfigComponent& config = dungeon.dungeonConfig();
    if (xp < config.startXp || xp >= config.requiredXp) continue;

    metaContext.ReplaceCurrentDungeon(dungeon.uniqueId().id);
    // Zero needs its own test, since it can't exceed a maximum of 0.
    const bool isFirstVisit = xp == 0 || xp > metaContext.playerMetrics().data.maxXp;
    if (isFirstVisit && config.showWorldInfo) UnlockWorld(config.worldId);
    return;
  }

  const ConfigEntity& last = dungeons[dungeons.size() - 1];
  metaContext.ReplaceCurrentDungeon(xp > last.dungeonConfig().requiredXp ? last.uniqueId().id : "dungeon_1");
}

void SetCurrentDungeonSystem::UnlockWorld(const std::string& worldId) {
  const ConfigEntity& world = *ConfigManager::GetConfig(worldId);
  GameServices::AnalyticsHandler().SendUnlockWorldEvent(worldId);
  for (const std::string& itemId : world.worldConfig().items) {
    // An item of the world that has no meta entity is passed over.
    if (const MetaEntityPtr item = ContextsExtensions::GetEntityWithUniqueId(metaContext, itemId))
      item->SetDiscovered(true);
  }
}
