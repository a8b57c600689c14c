/*
 * Creates tasks and task sets from their configurations, fills in task descriptions and tells when
 * something can be claimed. A task's script runs in two ways: CreateTask runs it for real and gets
 * a quest entity back, while GetTaskDescription runs it as a sandbox and reads the values it
 * records. Both pass the chain index, so the text and the goal of a chained task agree. Sets hold
 * their points and claimed chests in a progression component, which the chest checks read.
 */
#include "meta/tasks/task_extensions.h"

#include <vector>

#include "base/cron.h"
#include "base/text.h"
#include "core/config/config_manager.h"
#include "core/game_services.h"
#include "ecs/config.h"
#include "ecs/meta.h"
#include "ecs/quest.h"
#include "framework/script/function_data.h"
#include "framework/script/script_function.h"
#include "framework/services/time/time_service.h"
#include "framework/utils/number_extensions.h"

namespace {

// The chain functions in task_functions.cpp look their index up under this same key, so the two
// must stay equal.
constexpr char kChainIndex[] = "chain_index";

std::string PlaceholderText(const Value& value) {
  if (const double* number = value.As<double>()) return NumberExtensions::FormatNumber(*number, false);
  return value.ToText();
}

bool HasClaimableChest(const std::vector<TaskSetRewardData>& chests, const TaskProgressionComponent& progression) {
  const std::vector<int>& claimed = *progression.claimedRewards;
  for (size_t index = 0; index < chests.size(); ++index) {
    // A chest is known by its position in the list. With required points of 10, 20 and 30, 20
    // points and chest 0 claimed, chest 1 is claimable because 20 <= 20. Reordering the configured
    // chests would shift existing claims to other chests.
    if (Contains(claimed, static_cast<int>(index))) continue;
    if (chests[index].requiredPoint <= progression.currentPoint) return true;
  }
  return false;
}

}  // namespace

const std::regex& TaskExtensions::Description() {
  // Static, because the regex iterators keep a pointer to the pattern and it has to outlive them;
  // it is also compiled just once. In "Earn {amount} gold" the whole match is "{amount}" and group
  // 1 is "amount".
  static const std::regex pattern(R"(\{([^\{]*)\})");
  return pattern;
}

std::string TaskExtensions::GetTaskDescription(const QuestEntity& task) {
  const ConfigEntityPtr config = ConfigManager::GetConfig(task);
  std::string text = config->taskConfig().description;

  std::vector<std::pair<std::string, std::string>> matches;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), Description()); it != std::sregex_iterator(); ++it) {
    // Copied into strings of their own, since the matches point into text, which the replacements
    // below change.
    matches.emplace_back((*it)[0].str(), (*it)[1].str());
  }

  FunctionData data;
  // In a sandbox run the task functions record their values but create no quest entity, so showing
  // a text adds no task.
  data.isSandbox = true;
  data.source = config->uniqueId().id;
  if (task.hasChainedTask()) data.args[kChainIndex] = task.chainedTask().currentIndex;
  if (const ScriptFunction& function = config->taskConfig().taskFunction) function->Execute(&data);

  for (const auto& [whole, name] : matches) {
    if (const Value* value = FindValue(data.returnData, name))
      text = Text::Replace(text, whole, PlaceholderText(*value));
  }
  return text;
}

bool TaskExtensions::IsReady(const QuestEntity& task) {
  // Progress equal to the goal is enough: 5 of 5 is ready, and so is 6 of 5.
  return !task.isTaskCompleted() && task.task().current >= task.task().goal;
}

bool TaskExtensions::HasReadyTask(const MetaEntity& taskSet) {
  if (!taskSet.hasUniqueId()) return false;
  for (QuestEntity& task :
       ContextsExtensions::GetEntitiesWithTaskSetTask(Contexts::sharedInstance().quest, taskSet.uniqueId().id)) {
    if (IsReady(task)) return true;
  }
  // Reached when no task is ready, so an unclaimed chest alone can still light the badge.
  return TaskSetExtensions::HasUnclaimedTaskSetChest(taskSet);
}

MetaEntity& TaskSetExtensions::CreateTaskSet(MetaContext& meta, const std::string& id) {
  const TasksConfigComponent& config = ConfigManager::GetConfig(id)->tasksConfig();
  MetaEntity& taskSet = meta.CreateEntity();
  taskSet.AddUniqueId(id);
  taskSet.AddTaskSet(GetTaskSetResetTime(config));
  // A set without rewards gets no progression. AddTaskSetPoint reads that component unchecked and
  // so must be called for sets with rewards only.
  if (config.rewards) taskSet.AddTaskProgression(0, MakeList<int>());
  // Chains start at index 0. A task whose script makes no entity is simply left out of the set.
  for (const std::string& taskId : config.tasks) CreateTask(taskId, id, 0);
  return taskSet;
}

QuestEntityPtr TaskSetExtensions::CreateTask(const std::string& taskId, const std::string& taskSetId, int chainIndex) {
  const TaskConfigComponent& config = ConfigManager::GetConfig(taskId)->taskConfig();
  FunctionData data;
  data.source = taskId;
  data.args[kChainIndex] = chainIndex;
  // isSandbox is not set here, so the script creates the entity.
  const Value made = Require(config.taskFunction, "A task function").Execute(&data);

  const QuestEntityRef* task = made.As<QuestEntityRef>();
  if (!task || !*task) return nullptr;
  (*task)->AddConfigId(taskId);
  if (config.isChain) (*task)->AddChainedTask(chainIndex);
  // With an empty set id the task stands alone and is not found through any set.
  if (!taskSetId.empty()) (*task)->AddTaskSetTask(taskSetId);
  return task->Get();
}

std::optional<DateTime> TaskSetExtensions::GetTaskSetResetTime(const TasksConfigComponent& taskSetConfig) {
  if (taskSetConfig.expireCron.empty()) return std::nullopt;
  return CronExpression::FromText(taskSetConfig.expireCron).GetNextOccurrence(GameServices::Time().UtcNow());
}

void TaskSetExtensions::AddTaskSetPoint(MetaContext& meta, const std::string& id, int point) {
  MetaEntity& taskSet = *ContextsExtensions::GetEntityWithUniqueId(meta, id);
  const TaskProgressionComponent& progression = taskSet.taskProgression();
  // Passes the claimed list on, so that gaining points does not open a claimed chest again.
  taskSet.ReplaceTaskProgression(progression.currentPoint + point, progression.claimedRewards);
}

bool TaskSetExtensions::HasUnclaimedTaskSetChest(const MetaEntity& taskSet) {
  if (!taskSet.hasTaskProgression()) return false;
  const TasksConfigComponent& config = ConfigManager::GetConfig(taskSet.uniqueId().id)->tasksConfig();
  return config.rewards && HasClaimableChest(*config.rewards, taskSet.taskProgression());
}
