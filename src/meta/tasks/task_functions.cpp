/*
 * Supplies the script functions that task configurations are built from. The chain functions
 * compute a goal that grows with the chain index, the chest function scales an amount with the
 * player's level, and the task functions create quest entities. The task functions share NewTask,
 * which records the goal and adds the progress counter; each then adds the component that tells
 * what is counted. In a preview NewTask returns null and they return an empty value, leaving just
 * the recorded goal for the description.
 */
#include "meta/tasks/task_functions.h"

#include <cmath>

#include "core/config/config_manager.h"
#include "core/game_services.h"
#include "ecs/config.h"
#include "ecs/meta.h"
#include "ecs/quest.h"
#include "framework/services/time/time_service.h"

namespace {

// Has to equal the key under which task_extensions.cpp stores the index.
constexpr char kChainIndex[] = "chain_index";

// Empty when the run has no index, as in the preview of a task that is not chained; the chain
// functions then use the base value alone.
std::optional<int> ChainIndex(const FunctionData& data) {
  const Value* index = FindValue(data.args, kChainIndex);
  if (!index) return std::nullopt;
  return ConvertScriptValue<int>(*index);
}

// Records the goal under its key, and makes the task's entity unless the run is a preview.
QuestEntity* NewTask(FunctionData& data, const char* key, double goal, double start = 0) {
  // Recorded before the sandbox return, because this entry is what a preview run is for. The key
  // is also the placeholder's name: "amount" fills {amount}.
  data.returnData[key] = goal;
  if (data.isSandbox) return nullptr;
  QuestEntity& task = Contexts::sharedInstance().quest.CreateEntity();
  task.AddTask(start, goal);
  return &task;
}

}  // namespace

void TaskChainAddZSF::Describe(Description<TaskChainAddZSF>& d) {
  d.Field("baseValue", &TaskChainAddZSF::baseValue);
  d.Field("increase", &TaskChainAddZSF::increase);
}

Value TaskChainAddZSF::Execute(FunctionData* functionData) {
  if (!functionData) return {};
  double value = baseValue.GetValue(functionData);
  const double inc = increase.GetValue(functionData);
  // A base of 10 and an increase of 5 give 10 at index 0 and 20 at index 2.
  if (const std::optional<int> index = ChainIndex(*functionData)) value += inc * *index;
  // Recorded as well as returned, so that a description can show the computed value through
  // {baseValue}.
  functionData->returnData["baseValue"] = value;
  return value;
}

void TaskChainMulZSF::Describe(Description<TaskChainMulZSF>& d) {
  d.Field("baseValue", &TaskChainMulZSF::baseValue);
  d.Field("increase", &TaskChainMulZSF::increase);
}

Value TaskChainMulZSF::Execute(FunctionData* functionData) {
  if (!functionData) return {};
  double value = baseValue.GetValue(functionData);
  const double inc = increase.GetValue(functionData);
  // A base of 10 and an increase of 2 give 10 * 2^3 = 80 at index 3. Index 0 multiplies by 1 and
  // leaves the base.
  if (const std::optional<int> index = ChainIndex(*functionData)) value *= std::pow(inc, *index);
  functionData->returnData["baseValue"] = value;
  return value;
}

void GetTaskChestAmountZarnScriptFunction::Describe(Description<GetTaskChestAmountZarnScriptFunction>& d) {
  d.Field("modifier", &GetTaskChestAmountZarnScriptFunction::modifier);
  d.Field("baseValue", &GetTaskChestAmountZarnScriptFunction::baseValue);
}

Value GetTaskChestAmountZarnScriptFunction::Execute(FunctionData* functionData) {
  // The source of the run must be the id of a task set's configuration, since its unlock level is
  // read without a check.
  const ConfigEntityPtr set = ConfigManager::GetConfig(functionData ? functionData->source : std::string());
  const int levelsAbove = Contexts::sharedInstance().meta.playerLevel().currentLevel - set->tasksConfig().unlockLevel;
  // With a modifier of 1.5, a base of 100, unlock level 3 and player level 5, the amount is 1.5^2
  // * 100 = 225. At the unlock level it is the base itself.
  return std::pow(modifier.GetValue(functionData), levelsAbove) * baseValue.GetValue(functionData);
}

void EarnCurrencyTaskZSF::Describe(Description<EarnCurrencyTaskZSF>& d) {
  d.Field("currency", &EarnCurrencyTaskZSF::currency);
  d.Field("amount", &EarnCurrencyTaskZSF::amount);
}

Value EarnCurrencyTaskZSF::Execute(FunctionData* functionData) {
  if (!functionData) return {};
  QuestEntity* task = NewTask(*functionData, "amount", amount.GetValue(functionData));
  // A preview stops here, after the goal was recorded and before the currency is evaluated.
  if (!task) return {};
  task->AddEarnCurrencyTask(currency.GetValue(functionData));
  return QuestEntityRef(*task);
}

void SpendCurrencyTaskZSF::Describe(Description<SpendCurrencyTaskZSF>& d) {
  d.Field("currency", &SpendCurrencyTaskZSF::currency);
  d.Field("amount", &SpendCurrencyTaskZSF::amount);
}

Value SpendCurrencyTaskZSF::Execute(FunctionData* functionData) {
  if (!functionData) return {};
  QuestEntity* task = NewTask(*functionData, "amount", amount.GetValue(functionData));
  if (!task) return {};
  task->AddSpendCurrencyTask(currency.GetValue(functionData));
  return QuestEntityRef(*task);
}

void LevelUpTaskZSF::Describe(Description<LevelUpTaskZSF>& d) { d.Field("amount", &LevelUpTaskZSF::amount); }

Value LevelUpTaskZSF::Execute(FunctionData* functionData) {
  if (!functionData) return {};
  QuestEntity* task = NewTask(*functionData, "amount", amount.GetValue(functionData));
  if (!task) return {};
  // A plain flag is enough, as this kind of task needs no data besides its goal.
  task->SetLevelUpTask(true);
  return QuestEntityRef(*task);
}

void ReachLevelTaskZSF::Describe(Description<ReachLevelTaskZSF>& d) { d.Field("level", &ReachLevelTaskZSF::level); }

Value ReachLevelTaskZSF::Execute(FunctionData* functionData) {
  if (!functionData) return {};
  // The goal is recorded as "level", so a description of this task has to use {level} and not
  // {amount}.
  QuestEntity* task = NewTask(*functionData, "level", level.GetValue(functionData));
  if (!task) return {};
  task->SetReachLevelTask(true);
  return QuestEntityRef(*task);
}

void OpenGameTaskZSF::Describe(Description<OpenGameTaskZSF>& d) { d.Field("amount", &OpenGameTaskZSF::amount); }

Value OpenGameTaskZSF::Execute(FunctionData* functionData) {
  if (!functionData) return {};
  // Progress starts at 0 here, unlike in LoginTaskZSF.
  QuestEntity* task = NewTask(*functionData, "amount", amount.GetValue(functionData));
  if (!task) return {};
  task->SetOpenGameTask(true);
  return QuestEntityRef(*task);
}

void LoginTaskZSF::Describe(Description<LoginTaskZSF>& d) { d.Field("amount", &LoginTaskZSF::amount); }

Value LoginTaskZSF::Execute(FunctionData* functionData) {
  if (!functionData) return {};
  // Starts at 1, so the day of creation already counts: a goal of 3 needs two more, and a goal of
  // 1 is ready at once.
  QuestEntity* task = NewTask(*functionData, "amount", amount.GetValue(functionData), 1);
  if (!task) return {};
  // Stores the creation time along with that first count.
  task->AddLoginTask(GameServices::Time().UtcNow());
  return QuestEntityRef(*task);
}
