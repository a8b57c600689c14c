/*
 * Ties the names that configuration scripts call to the classes that carry them out. The string is
 * what a script writes and the template argument picks the class, so a class can be renamed freely
 * here, while a changed string leaves the scripts that still use the old name without their
 * function. The chance and grant functions come from the rewards code, the others from the script
 * framework's built-in ones.
 */
#include "app/script_functions.h"

#include "framework/script/builtin_functions.h"
#include "framework/script/zarn_script.h"
#include "meta/rewards/chance_functions.h"
#include "meta/rewards/grant_functions.h"

void RegisterScriptFunctions() {
  ZarnScript::AddFunction<PrintZarnScriptFunction>("Print");
  ZarnScript::AddFunction<RandomNumberZarnScriptFunction>("RandomNumber");
  ZarnScript::AddFunction<WeightedRandomZarnScriptFunction>("WeightedRandom");
  ZarnScript::AddFunction<AddCurrencyZarnScriptFunction>("AddCurrency");
  ZarnScript::AddFunction<RandomValueZarnScriptFunction>("RandomValue");
  ZarnScript::AddFunction<AddItemZarnScriptFunction>("AddItem");
  ZarnScript::AddFunction<GetRandomItemZarnScriptFunction>("GetRandomItem");
  ZarnScript::AddFunction<OpenChestZarnScriptFunction>("OpenChest");
  ZarnScript::AddFunction<EmptyZarnScriptFunction>("Empty");
  ZarnScript::AddFunction<DropBoosterZarnScriptFunction>("DropBooster");
  ZarnScript::AddFunction<DropXpZarnScriptFunction>("DropXp");
  ZarnScript::AddFunction<AddBonusRewardZarnScriptFunction>("AddBonusReward");
  ZarnScript::AddFunction<AddSelectableStatTokenZarnScriptFunction>("AddSelectableStatToken");
  ZarnScript::AddFunction<AddStatTokenZarnScriptFunction>("AddStatToken");
  ZarnScript::AddFunction<GetRandomStatTokenZarnScriptFunction>("GetRandomStatToken");
  ZarnScript::AddFunction<AddTrainingCardZarnScriptFunction>("AddTrainingCard");
}
