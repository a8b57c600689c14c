// Reads and changes the stats of a unit: the hero, the drone and the enemies of a run, and the two
// meta entities that hold the player's upgraded values. A stat that a unit lacks reads 0.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ecs/fwd.h"
#include "ecs/records/unit_stats.h"

class IUnitStatsEntity;
class ModifyStatZarnScriptFunction;
struct UnitStatsComponent;

namespace UnitStatExtensions {

double GetStatFinalValue(const UnitStatsComponent& component, const StatAttribute& attribute,
                         const std::vector<std::string>& targets = {}, std::optional<double> overrideBase = {});
double GetStatBaseValue(const UnitStatsComponent& component, const StatAttribute& attribute);
// The final value of the unit's stat.
double StatOf(const IUnitStatsEntity& unit, const StatAttribute& attribute);

// These change the stats in place and create a missing one. ApplyStats announces the change.
void SetBaseValue(UnitStatsComponent& component, const StatAttribute& attribute, double value);
// Throws when the stat has a buff of that source already.
void AddBuff(UnitStatsComponent& component, const StatAttribute& attribute, const UnitStatData::Buff& buff,
             const std::string& source);
void RemoveBuff(UnitStatsComponent& component, const std::string& source);
void ApplyStats(IUnitStatsEntity& entity);

// Rebuilds the hero's or the drone's meta stats from the configuration and the levels bought.
void RecalculateStats(IUnitStatsEntity& entity, bool isHero);
// Counts stat tokens. The counts reach no final value.
void AddPermanentStat(MetaContext& metaContext, const std::string& statId, int value);

struct Trait {
  ModifyStatZarnScriptFunction& function;
  std::string source;
};

struct ExtraBuff {
  StatAttribute attribute;
  UnitStatData::Buff buff;
  std::string source;
};

// Replaces the buffs of every stat the unit has. Throws for a source that comes twice for one stat.
void UpdateStats(UnitStatsComponent& component, const std::vector<Trait>& traitFunctions,
                 const std::vector<ExtraBuff>& extraBuffs);

}  // namespace UnitStatExtensions
