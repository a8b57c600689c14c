/*
 * Creates a task set for a configuration once the player level reaches its unlock level, and
 * replaces a set with a fresh one when it expires. The timer only raises a flag on an expired set;
 * the refresh system collects that flag and does the replacing, so the timer stands before it in
 * TaskSystems. Sets are looked up by unique id, which is also the id of their configuration.
 */
#include "meta/tasks/task_systems.h"

#include <vector>

#include "core/config/config_manager.h"
#include "core/game_services.h"
#include "ecs/config.h"
#include "ecs/meta.h"
#include "ecs/quest.h"
#include "framework/services/time/time_service.h"
#include "host/time.h"
#include "meta/tasks/task_extensions.h"
#include "meta/tasks/task_trackers.h"

namespace {

DateTime Now() { return GameServices::Time().UtcNow(); }

// A later schedule may have moved the expiry forward; a minute's difference is left alone.
constexpr double kExpiryToleranceMinutes = 1;

}  // namespace

CompleteTaskSystem::CompleteTaskSystem(Contexts& contexts)
    : ReactiveSystem(contexts.quest.CreateCollector(QuestMatcher::CompleteTask)) {}

UnlockTaskSetsSystem::UnlockTaskSetsSystem(Contexts& contexts)
    : ReactiveSystem(contexts.meta.CreateCollector(MetaMatcher::PlayerLevel)), metaContext(contexts.meta) {}

void UnlockTaskSetsSystem::Execute(const MetaEntities&) {
  const int level = metaContext.playerLevel().currentLevel;
  for (ConfigEntity& config : ConfigManager::GetConfig(ConfigMatcher::TasksConfig)) {
    const std::string& id = config.uniqueId().id;
    // An existing set is left as it is, so repeated level changes do not make duplicates.
    if (ContextsExtensions::GetEntityWithUniqueId(metaContext, id)) continue;
    if (level < config.tasksConfig().unlockLevel) continue;
    TaskSetExtensions::CreateTaskSet(metaContext, id);
  }
}

TaskSetTimerSystem::TaskSetTimerSystem(Contexts& contexts) : metaContext(contexts.meta) {}

void TaskSetTimerSystem::Initialize() { taskSets = metaContext.GetGroup(MetaMatcher::TaskSet); }

// What lies past the full second is dropped, not carried over.
void TaskSetTimerSystem::Execute() {
  timer += Time::Delta();
  if (timer < kCheckSeconds) return;
  timer = 0;

  const DateTime now = Now();
  // Sets without an expiry are never flagged; an expiry equal to the current time already counts
  // as reached.
  for (MetaEntity& taskSet : taskSets.Snapshot()) {
    const std::optional<DateTime>& expireTime = taskSet.taskSet().expireTime;
    if (expireTime && *expireTime <= now) taskSet.SetRefreshTaskSet(true);
  }
}

RefreshTaskSetSystem::RefreshTaskSetSystem(Contexts& contexts)
    : ReactiveSystem(contexts.meta.CreateCollector(MetaMatcher::RefreshTaskSet)),
      metaContext(contexts.meta),
      questContext(contexts.quest) {}

void RefreshTaskSetSystem::Execute(const MetaEntities& entities) {
  for (MetaEntity& taskSet : entities) {
    // A set may have been destroyed between being collected and this run.
    if (!taskSet.isEnabled()) continue;
    // Lowered first, so that a set which is kept can be flagged again later.
    taskSet.SetRefreshTaskSet(false);
    const std::optional<DateTime> expireTime = taskSet.taskSet().expireTime;
    if (!expireTime) continue;

    // Copied, because the id is still needed after the set is destroyed.
    const std::string id = taskSet.uniqueId().id;
    if (Now() >= *expireTime) {
      // The tasks are gathered before any is destroyed, since destroying them changes the index
      // being walked. They go in reverse order, and the reference is tested in case one is already
      // gone.
      std::vector<QuestEntityRef> tasks;
      for (QuestEntity& task : ContextsExtensions::GetEntitiesWithTaskSetTask(questContext, id))
        tasks.emplace_back(task);
      for (auto task = tasks.rbegin(); task != tasks.rend(); ++task) {
        if (*task) (*task)->Destroy();
      }
      // The old set must go before the new one is made under the same id.
      taskSet.Destroy();
      TaskSetExtensions::CreateTaskSet(metaContext, id);
      continue;
    }

    const std::optional<DateTime> next =
        TaskSetExtensions::GetTaskSetResetTime(ConfigManager::GetConfig(id)->tasksConfig());
    // With a stored expiry of 12:00 and a schedule now giving 10:00, the difference is 120 minutes
    // and the expiry moves to 10:00. A later schedule gives a negative difference and changes
    // nothing.
    if (next && (*expireTime - *next).TotalMinutes() > kExpiryToleranceMinutes) {
      taskSet.taskSet().expireTime = next;  // In place: nothing is told of a schedule moved forward.
    }
  }
}

ClaimTaskSetRewardSystem::ClaimTaskSetRewardSystem(Contexts& contexts)
    : ReactiveSystem(contexts.meta.CreateCollector(MetaMatcher::AllOf(MetaMatcher::ClaimTaskSetReward))) {}

// A claim on an entity without progression is passed over.
bool ClaimTaskSetRewardSystem::Filter(MetaEntity& entity) { return entity.hasTaskProgression(); }

TaskSystems::TaskSystems(Contexts& contexts) {
  Add<UnlockTaskSetsSystem>(contexts);
  Add<TaskSetTimerSystem>(contexts);
  Add<RefreshTaskSetSystem>(contexts);
  Add<ClaimTaskSetRewardSystem>(contexts);
  Add<CompleteTaskSystem>(contexts);
  Add<TaskTrackerSystems>(contexts);
}
