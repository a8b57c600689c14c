// The numbers of a unit. Each stat has a base value and buffs; the additive buffs apply before the
// multiplying ones, whatever order they came in.
#pragma once

#include <boost/describe.hpp>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/collections.h"

// The key of a stat. Keys compare by a digest of their id, which making one has to compute: game
// code uses the ready ones in StatTypes.
class StatAttribute {
 public:
  StatAttribute() : StatAttribute("") {}
  StatAttribute(const char* statId) : StatAttribute(std::string(statId)) {}
  StatAttribute(std::string statId);

  int index() const { return digest; }
  bool operator==(const StatAttribute& other) const { return digest == other.digest; }

  std::string ToText() const { return id; }
  static StatAttribute FromText(std::string_view text) { return std::string(text); }

  std::string id;

 private:
  int digest;
};

template <>
struct std::hash<StatAttribute> {
  size_t operator()(const StatAttribute& stat) const { return static_cast<size_t>(stat.index()); }
};

namespace StatTypes {
extern const StatAttribute CAPACITY, HEALTH, HEAL, MINING_DURATION, MINING_SPEED, DAMAGE, ATTACK_TIME, ATTACK_SPEED,
    FIRE_RATE, ATTACK_RANGE, CRIT_CHANCE, CRIT_DAMAGE, MAGAZINE_CAPACITY, RELOAD_SPEED, RELOAD_DURATION, MOVEMENT_SPEED;
}

enum class StatModifierType { ADD, MUL };
BOOST_DESCRIBE_ENUM(StatModifierType, ADD, MUL)

// A copy is independent of its source.
struct UnitStatData {
  struct Buff {
    StatModifierType type = StatModifierType::ADD;
    std::string target;  // Empty for a buff that always counts.
    double value = 0;
  };

  // Call after changing `buffs`.
  void UpdateFinal();
  double GetBaseValue() const { return baseValue; }
  // A buff with a target counts only when that target is asked for.
  double GetFinalValue(const std::vector<std::string>& targets = {}, std::optional<double> overrideBase = {}) const;

  double baseValue = 0;
  OrderedMap<std::string, double> finalAddByTargetType;
  OrderedMap<std::string, double> finalMulByTargetType;
  OrderedMap<std::string, Buff> buffs;  // By source.
};
BOOST_DESCRIBE_STRUCT(UnitStatData::Buff, (), (type, target, value))
BOOST_DESCRIBE_STRUCT(UnitStatData, (), (baseValue, finalAddByTargetType, finalMulByTargetType, buffs))
