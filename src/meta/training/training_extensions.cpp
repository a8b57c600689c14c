#include "meta/training/training_extensions.h"

#include "core/config/config_manager.h"
#include "dungeon/stats/unit_stat_extensions.h"
#include "ecs/config.h"
#include "ecs/meta.h"

namespace TrainingExtensions {

std::string GetMinimumValueStat(const std::string& givenStat) {
  std::string weakest;
  double lowest = std::numeric_limits<int>::max();
  for (const ConfigEntity& stat : ConfigManager::GetConfig(ConfigMatcher::Stat)) {
    const std::string& id = stat.uniqueId().id;
    if (id == givenStat) continue;

    const std::string& attribute = stat.hasStatConfig() ? stat.statConfig().type : id;
    const double value = UnitStatExtensions::GetStatFinalValue(
        Contexts::sharedInstance().meta.heroStatsEntity()->unitStats(), attribute);
    if (value < lowest) {
      weakest = id;
      lowest = value;
    }
  }
  return weakest;
}

}  // namespace TrainingExtensions
