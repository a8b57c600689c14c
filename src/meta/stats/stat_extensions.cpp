/*
 * Works out which stats can still be upgraded and what the next upgrade costs from the levels on
 * the stat entities, without a stored count. The levels gained over all stats form the index into
 * one shared price list, so an upgrade of one stat moves the price for the others too.
 */
#include "meta/stats/stat_extensions.h"

#include "core/config/config_manager.h"
#include "ecs/config.h"
#include "ecs/meta.h"
#include "framework/utils/console_declarations.h"

namespace StatExtensions {

MetaEntities GetUpgradableStats(MetaContext& metaContext) {
  MetaEntities stats = metaContext.GetEntities(MetaMatcher::Stat);
  stats.KeepIf([](const MetaEntity& stat) {
    // The check for a config comes first because the next condition dereferences it.
    const std::string& id = stat.uniqueId().id;
    return ConfigManager::HasConfig(id) && stat.level().value < ConfigManager::GetConfig(id)->statConfig().maxLevel;
  });
  return stats;
}

int GetNumberOfStatUpgrades(MetaContext& metaContext) {
  int upgrades = 0;
  // Level 1 counts as nothing bought: levels 3, 1 and 2 give 2 + 0 + 1 = 3.
  for (const MetaEntity& stat : metaContext.GetEntities(MetaMatcher::Stat)) upgrades += stat.level().value - 1;
  return upgrades;
}

std::optional<double> GetNextUpgradePrice(MetaContext& metaContext) {
  if (GetUpgradableStats(metaContext).empty()) return std::nullopt;

  const std::vector<double>& prices = Contexts::sharedInstance().config.statsConfig().upgradePrices;
  // A negative sum would wrap to a huge index as size_t, hence the floor of 0. With 3 bought, the
  // next price is prices[3], the fourth entry.
  const size_t bought = std::max(GetNumberOfStatUpgrades(metaContext), 0);
  return bought < prices.size() ? std::optional(prices[bought]) : std::nullopt;
}

void SetDungeon(int level) {
  for (MetaEntity& stat : Contexts::sharedInstance().meta.GetEntities(MetaMatcher::Stat)) stat.ReplaceLevel(level);
}

ConsoleTypeDeclarations ConsoleDeclarations() {
  return {.name = "StatExtensions",
          .operations = {
              ConsoleOperation::Of("SetDungeon", &SetDungeon).Command("set_all_stat_level").Parameters({"level"})}};
}

}  // namespace StatExtensions
