/*
 * Checks how a base value and named buffs become a final stat. The first two tests work on a bare
 * stats map without starting the game; the other two start it and go through config and meta
 * entities. A buff is added under an id, and the same id takes it off again.
 */
#include "dungeon/stats/modify_stat_function.h"
#include "dungeon/stats/unit_stat_extensions.h"
#include "ecs/meta.h"
#include "support/game/game_test.h"

namespace {

using namespace UnitStatExtensions;
using enum StatModifierType;

class UnitStatsTest : public GameTest {
 protected:
  UnitStatsComponent stats{MakeMap<StatAttribute, UnitStatData>()};
};

TEST_F(UnitStatsTest, AdditionsComeBeforeFactorsAndTargetsCountOnlyWhenAskedFor) {
  EXPECT_EQ(GetStatFinalValue(stats, StatTypes::DAMAGE), 0);

  SetBaseValue(stats, "DAMAGE", 10);
  // Additions go first, whatever the order of adding: (10 + 2) * 1.5 = 18. With boss asked for and
  // 0 in place of the base, it is (0 + 2) * 1.5 * 2 = 6.
  AddBuff(stats, StatTypes::DAMAGE, {MUL, "", 1.5}, "a");
  AddBuff(stats, StatTypes::DAMAGE, {ADD, "", 2}, "b");
  AddBuff(stats, StatTypes::DAMAGE, {MUL, "boss", 2}, "c");
  EXPECT_EQ(GetStatFinalValue(stats, StatTypes::DAMAGE), 18);
  EXPECT_EQ(GetStatFinalValue(stats, StatTypes::DAMAGE, {"boss"}, 0), 6);
  // The id is already taken on this stat.
  EXPECT_THROW(AddBuff(stats, StatTypes::DAMAGE, {}, "a"), std::invalid_argument);

  RemoveBuff(stats, "a");
  EXPECT_EQ(GetStatFinalValue(stats, StatTypes::DAMAGE), 12);
}

TEST_F(UnitStatsTest, UpdateStatsReplacesEveryBuffAndAddsNoStat) {
  SetBaseValue(stats, StatTypes::DAMAGE, 10);
  AddBuff(stats, StatTypes::HEALTH, {ADD, "", 5}, "old");
  ModifyStatZarnScriptFunction trait;
  trait.stat = StatTypes::DAMAGE;
  trait.type = MUL;
  trait.amount = 3.0f;
  trait.targets = std::string("boss,minion");

  // The old HEALTH buff goes, and the extra for HEAL finds no stat to join. DAMAGE keeps its base,
  // so boss gets (10 + 1) * 3 = 33.
  UpdateStats(stats, {{trait, "trait"}},
              {{StatTypes::DAMAGE, {ADD, "", 1}, "extra"}, {StatTypes::HEAL, {ADD, "", 1}, "extra"}});
  EXPECT_EQ(GetStatFinalValue(stats, StatTypes::DAMAGE, {"minion"}), 11);
  EXPECT_EQ(GetStatFinalValue(stats, StatTypes::DAMAGE, {"boss"}), 33);
  EXPECT_EQ(GetStatFinalValue(stats, StatTypes::HEALTH), 0);
  EXPECT_EQ(GetStatFinalValue(stats, StatTypes::HEAL), 0);
}

TEST_F(UnitStatsTest, LevelsMultiplyAStatButAddToTheCriticalChance) {
  PatchConfig(R"({
    "drone_1": {"HeroConfig": {"baseStats": {"DAMAGE": 10, "CRITICAL_CHANCE": 0.25}}},
    "power": {"Stat": {}, "DroneStat": {}, "Info": {"name": "Power"},
              "StatConfig": {"type": "DAMAGE", "levelBoost": 0.5, "maxLevel": 9}},
    "luck": {"Stat": {}, "DroneStat": {}, "Info": {"name": "Luck"},
             "StatConfig": {"type": "CRITICAL_CHANCE", "levelBoost": 0.125, "maxLevel": 9}}})");
  Start();
  Meta("power").ReplaceLevel(3);
  Meta("luck").ReplaceLevel(3);

  MetaEntity& drone = *metaContext().droneStatsEntity();
  // Level 3 counts as two steps: 10 * (1 + 2 * 0.5) = 20, and 0.25 + 2 * 0.125 = 0.5. The second
  // call shows that boosts do not pile up.
  RecalculateStats(drone, false);
  RecalculateStats(drone, false);
  EXPECT_EQ(StatOf(drone, StatTypes::DAMAGE), 20);
  EXPECT_EQ(StatOf(drone, StatTypes::CRIT_CHANCE), 0.5);
}

TEST_F(UnitStatsTest, PermanentStatsAddUpFromTheFirstUse) {
  Start();
  AddPermanentStat(metaContext(), "power", 2);
  AddPermanentStat(metaContext(), "power", 3);
  EXPECT_EQ(metaContext().heroStatsEntity()->permanentUnitStats().dict->at("power"), 5);
}

}  // namespace
