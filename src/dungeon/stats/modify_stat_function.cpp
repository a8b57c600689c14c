/*
 * Builds a buff from the script's type, amount and first target; stat is not part of the buff, so
 * the caller reads it to know where the buff goes.
 */
#include "dungeon/stats/modify_stat_function.h"

#include "base/text.h"

void ModifyStatZarnScriptFunction::Describe(Description<ModifyStatZarnScriptFunction>& d) {
  d.Field("stat", &ModifyStatZarnScriptFunction::stat);
  d.Field("type", &ModifyStatZarnScriptFunction::type);
  d.Field("amount", &ModifyStatZarnScriptFunction::amount);
  d.Field("targets", &ModifyStatZarnScriptFunction::targets);
}

Value ModifyStatZarnScriptFunction::Execute(FunctionData*) { return MakeBuff(); }

UnitStatData::Buff ModifyStatZarnScriptFunction::MakeBuff() {
  // Once filled, the list is reused, so a later change of targets has no effect.
  if (targetList.empty() && targets.IsGiven()) targetList = Text::Split(targets.GetValue(nullptr), ',');
  return {type.GetValue(nullptr), targetList.empty() ? "" : targetList.front(), amount.GetValue(nullptr)};
}
