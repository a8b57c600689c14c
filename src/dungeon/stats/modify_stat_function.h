// A script function that describes a buff. It is registered under no name, so no script reaches it.
#pragma once

#include <string>
#include <vector>

#include "ecs/records/unit_stats.h"
#include "framework/script/script_property.h"

class ModifyStatZarnScriptFunction : public AbstractZarnScriptFunction {
 public:
  static void Describe(Description<ModifyStatZarnScriptFunction>& d);

  Value Execute(FunctionData* functionData) override;
  UnitStatData::Buff MakeBuff();

  ZarnScriptProperty<StatAttribute> stat;
  ZarnScriptProperty<StatModifierType> type;
  ZarnScriptProperty<float> amount;
  // Separated by commas. The buff takes the first.
  ZarnScriptProperty<std::string> targets;

 private:
  std::vector<std::string> targetList;
};
