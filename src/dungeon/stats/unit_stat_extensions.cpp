/*
 * Works on a map that holds, for each stat, a base value and buffs keyed by their source. Reads go
 * through FindStat and leave the map as it is, while the writing functions change it in place.
 * Functions that change buffs call UpdateFinal on the stats they touch, and SetBaseValue does not.
 * Callers make their changes first and then call ApplyStats once, as RecalculateStats does.
 */
#include "dungeon/stats/unit_stat_extensions.h"

#include <stdexcept>

#include "core/config/config_manager.h"
#include "dungeon/stats/modify_stat_function.h"
#include "ecs/config.h"
#include "ecs/meta.h"
#include "framework/utils/dbg.h"

namespace {

using Buff = UnitStatData::Buff;
using Buffs = OrderedMap<std::string, Buff>;

// Uses find rather than the index operator, so that asking for a missing stat adds no entry. The
// pointer leads into the component's own map, so don't keep it beyond a change of that map.
const UnitStatData* FindStat(const UnitStatsComponent& component, const StatAttribute& attribute) {
  const auto& stats = Require(component.dict);
  const auto found = stats.find(attribute);
  return found == stats.end() ? nullptr : &found->second;
}

// The source is the key, so a stat holds at most one buff from each source. A second one leaves
// the first in place and throws.
void Insert(Buffs& buffs, const std::string& source, const Buff& buff) {
  if (!buffs.emplace(source, buff).second)
    throw std::invalid_argument(fmt::format("The stat has a buff from \"{}\" already", source));
}

// Level 1 adds nothing: the gain is 0, which gives ADD 0 or MUL 1. With a levelBoost of 0.1, level
// 3 has a gain of 0.2, so the buff is MUL 1.2, or ADD 0.2 for the drone's crit chance.
Buff LevelBuff(const StatConfigComponent& config, int level, bool isHero) {
  const float gain = config.levelBoost * static_cast<float>(level - 1);
  if (!isHero && config.type == StatTypes::CRIT_CHANCE.id) return {.type = StatModifierType::ADD, .value = gain};
  return {.type = StatModifierType::MUL, .value = gain + 1};
}

}  // namespace

namespace UnitStatExtensions {

double GetStatFinalValue(const UnitStatsComponent& component, const StatAttribute& attribute,
                         const std::vector<std::string>& targets, std::optional<double> overrideBase) {
  const UnitStatData* stat = FindStat(component, attribute);
  return stat ? stat->GetFinalValue(targets, overrideBase) : 0;
}

double GetStatBaseValue(const UnitStatsComponent& component, const StatAttribute& attribute) {
  const UnitStatData* stat = FindStat(component, attribute);
  return stat ? stat->GetBaseValue() : 0;
}

double StatOf(const IUnitStatsEntity& unit, const StatAttribute& attribute) {
  return GetStatFinalValue(unit.unitStats(), attribute);
}

void SetBaseValue(UnitStatsComponent& component, const StatAttribute& attribute, double value) {
  Require(component.dict)[attribute].baseValue = value;
}

void AddBuff(UnitStatsComponent& component, const StatAttribute& attribute, const Buff& buff,
             const std::string& source) {
  UnitStatData& stat = Require(component.dict)[attribute];
  Insert(stat.buffs, source, buff);
  stat.UpdateFinal();
}

void RemoveBuff(UnitStatsComponent& component, const std::string& source) {
  auto& stats = Require(component.dict);
  // One source may have buffs on several stats, so all stats are searched, and only those that
  // lost a buff are worked out again.
  for (auto stat = stats.begin(); stat != stats.end(); ++stat) {
    if (stat.value().buffs.erase(source)) stat.value().UpdateFinal();
  }
}

// Puts the same map back into the component. The contents don't change; the replacement itself is
// what announces the earlier changes.
void ApplyStats(IUnitStatsEntity& entity) { entity.ReplaceUnitStats(entity.unitStats().dict); }

void RecalculateStats(IUnitStatsEntity& entity, bool isHero) {
  Dbg::Log("Recalculating stats {}", isHero ? "True" : "False");
  const ConfigEntity& unitConfig = *ConfigManager::GetConfig(isHero ? "hero_1" : "drone_1");

  // Starts from an empty map because the buffs below use the configuration ids as sources: on the
  // old map, a second calculation would make AddBuff throw. The reference is taken after the
  // replacement so that it refers to the new component.
  entity.ReplaceUnitStats(MakeMap<StatAttribute, UnitStatData>());
  UnitStatsComponent& stats = entity.unitStats();
  for (const auto& [attribute, value] : unitConfig.heroConfig().baseStats) SetBaseValue(stats, attribute, value);

  const ConfigEntities statConfigs = ConfigManager::GetConfig(
      ConfigMatcher::AllOf(ConfigMatcher::StatConfig, isHero ? ConfigMatcher::HeroStat : ConfigMatcher::DroneStat));
  Dbg::Log("{} stats: {}", isHero ? "Hero" : "Drone", statConfigs.size());

  for (const ConfigEntity& statConfig : statConfigs) {
    const std::string& configId = statConfig.uniqueId().id;
    if (!isHero) Dbg::Log("Drone stat: {}", configId);

    const StatAttribute attribute = statConfig.statConfig().type;
    // Each stat configuration needs a meta entity of the same id with a level, as the result is
    // used without a test.
    const int level = ConfigManager::GetMetaEntity(configId)->level().value;
    // With the configuration id as the source, two configurations can boost the same stat side by
    // side.
    AddBuff(stats, attribute, LevelBuff(statConfig.statConfig(), level, isHero), configId);
    Dbg::Log("Adding stat {} Level{} {} {}", attribute.id, level, GetStatBaseValue(stats, attribute),
             GetStatFinalValue(stats, attribute));
  }
  ApplyStats(entity);
}

void AddPermanentStat(MetaContext& metaContext, const std::string& statId, int value) {
  MetaEntity& hero = *metaContext.heroStatsEntity();
  // An existing map is changed in place, and the first token makes a new one. Either way the
  // replacement at the end announces the count.
  const auto counts = hero.hasPermanentUnitStats() ? hero.permanentUnitStats().dict : MakeMap<std::string, int>();
  Require(counts)[statId] += value;
  hero.ReplacePermanentUnitStats(counts);
}

void UpdateStats(UnitStatsComponent& component, const std::vector<Trait>& traitFunctions,
                 const std::vector<ExtraBuff>& extraBuffs) {
  // All new buffs are gathered before the component is touched, so a source that comes twice for
  // one stat throws while the old buffs are still whole. The same source on two different stats is
  // fine.
  OrderedMap<StatAttribute, Buffs> buffsByStat;
  for (const auto& [function, source] : traitFunctions) {
    Insert(buffsByStat[function.stat.GetValue(nullptr)], source, function.MakeBuff());
  }
  for (const auto& [attribute, buff, source] : extraBuffs) Insert(buffsByStat[attribute], source, buff);

  auto& stats = Require(component.dict);
  // Walks the stats the unit has, so a buff for a stat it lacks is dropped. A stat without new
  // buffs gets an empty set, which also clears what AddBuff put there.
  for (auto stat = stats.begin(); stat != stats.end(); ++stat) {
    stat.value().buffs = std::move(buffsByStat[stat.key()]);
    stat.value().UpdateFinal();
  }
}

}  // namespace UnitStatExtensions
