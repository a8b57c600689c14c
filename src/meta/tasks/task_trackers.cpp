/*
 * Turns game events into task progress by rewriting the current amount of the matching quest
 * entities. Trackers with a single trigger are reactive systems; the level and login trackers have
 * two triggers, so they own their collectors, empty them after a run and deactivate them in
 * TearDown. Initialize fetches the group of tasks that Execute walks, so it has to run first. Most
 * gains pass through Advance, while the reach-level tracker sets the amount outright.
 */
#include "meta/tasks/task_trackers.h"

#include <algorithm>

#include "core/game_services.h"
#include "ecs/game.h"
#include "ecs/meta.h"
#include "ecs/quest.h"
#include "framework/services/time/time_service.h"

namespace {

// Announced even when nothing changes.
void Advance(QuestEntity& task, double gain) {
  // Both numbers are copied out before the component is replaced. At 8 of 10, a gain of 5 gives
  // 10, not 13.
  const auto [current, goal] = task.task();
  task.ReplaceTask(std::min(current + gain, goal), goal);
}

// Both components must be on the same entity. The open-game and login trackers share this
// condition.
EntityMatcher<GameEntity> EnteredLevelState() {
  return GameMatcher::AllOf(GameMatcher::OnEnteredGameState, GameMatcher::LevelGameState);
}

}  // namespace

LevelUpTaskTrackerSystem::LevelUpTaskTrackerSystem(Contexts& contexts)
    : ReactiveSystem(contexts.meta.CreateCollector(MetaMatcher::PlayerLevel)), questContext(contexts.quest) {}

void LevelUpTaskTrackerSystem::Initialize() { tasks = questContext.GetGroup(QuestMatcher::LevelUpTask); }

void LevelUpTaskTrackerSystem::Execute(const MetaEntities& entities) {
  // The gain is the number of entities collected, not the distance between levels: one entity
  // going from 3 to 5 adds 1.
  for (QuestEntity& task : tasks.Snapshot()) Advance(task, entities.size());
}

ReachLevelTaskTrackerSystem::ReachLevelTaskTrackerSystem(Contexts& contexts)
    : metaContext(contexts.meta), questContext(contexts.quest) {}

void ReachLevelTaskTrackerSystem::Initialize() {
  levelChanges = metaContext.CreateCollector(MetaMatcher::PlayerLevel);
  newTasks = questContext.CreateCollector(QuestMatcher::ReachLevelTask);
  tasks = questContext.GetGroup(QuestMatcher::ReachLevelTask);
}

void ReachLevelTaskTrackerSystem::Execute() {
  // A new task alone is enough to run, so it gets the present level without waiting for the next
  // level change.
  if (levelChanges.empty() && newTasks.empty()) return;

  const double level = metaContext.playerLevel().currentLevel;
  // The level replaces the old amount instead of adding to it. For a goal of 5, level 3 gives 3
  // and level 7 gives 5.
  for (QuestEntity& task : tasks.Snapshot()) task.ReplaceTask(std::min(level, task.task().goal), task.task().goal);
  // Both collectors are emptied, whichever one triggered the run; otherwise the early return above
  // would not be reached next time.
  levelChanges.Take();
  newTasks.Take();
}

void ReachLevelTaskTrackerSystem::TearDown() {
  levelChanges.Deactivate();
  newTasks.Deactivate();
}

EarnCurrencyTaskTrackerSystem::EarnCurrencyTaskTrackerSystem(Contexts& contexts)
    : ReactiveSystem(contexts.meta.CreateCollector(MetaMatcher::CurrencyAdded)), questContext(contexts.quest) {}

void EarnCurrencyTaskTrackerSystem::Initialize() { tasks = questContext.GetGroup(QuestMatcher::EarnCurrencyTask); }

// The marker may be gone by the time the collected entity is handled, and Execute reads its
// amount.
bool EarnCurrencyTaskTrackerSystem::Filter(MetaEntity& entity) { return entity.hasCurrencyAdded(); }

void EarnCurrencyTaskTrackerSystem::Execute(const MetaEntities& entities) {
  for (MetaEntity& currency : entities) {
    for (QuestEntity& task : tasks.Snapshot()) {
      // One currency change advances all tasks that name this currency, each by the full amount.
      if (task.earnCurrencyTask().currencyId == currency.uniqueId().id) Advance(task, currency.currencyAdded().amount);
    }
  }
}

SpendCurrencyTaskTrackerSystem::SpendCurrencyTaskTrackerSystem(Contexts& contexts)
    : ReactiveSystem(contexts.meta.CreateCollector(MetaMatcher::CurrencyRemoved)), questContext(contexts.quest) {}

void SpendCurrencyTaskTrackerSystem::Initialize() { tasks = questContext.GetGroup(QuestMatcher::SpendCurrencyTask); }

// As with earning, the marker has to be present still, because its amount is read below.
bool SpendCurrencyTaskTrackerSystem::Filter(MetaEntity& entity) { return entity.hasCurrencyRemoved(); }

void SpendCurrencyTaskTrackerSystem::Execute(const MetaEntities& entities) {
  for (MetaEntity& currency : entities) {
    for (QuestEntity& task : tasks.Snapshot()) {
      if (task.spendCurrencyTask().currencyId == currency.uniqueId().id) {
        Advance(task, currency.currencyRemoved().amount);
      }
    }
  }
}

OpenGameTaskTrackerSystem::OpenGameTaskTrackerSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game.CreateCollector(EnteredLevelState())), questContext(contexts.quest) {}

void OpenGameTaskTrackerSystem::Initialize() { tasks = questContext.GetGroup(QuestMatcher::OpenGameTask); }

void OpenGameTaskTrackerSystem::Execute(const GameEntities&) {
  // Adds one per run, however many entities were collected.
  for (QuestEntity& task : tasks.Snapshot()) Advance(task, 1);
}

LoginTaskTrackerSystem::LoginTaskTrackerSystem(Contexts& contexts)
    : gameContext(contexts.game), questContext(contexts.quest) {}

void LoginTaskTrackerSystem::Initialize() {
  // A login is checked on entering a level state and also on request, which lets a task ask for a
  // check itself.
  enteredStates = gameContext.CreateCollector(EnteredLevelState());
  updateRequests = questContext.CreateCollector(QuestMatcher::UpdateLoginTaskTracker);
  tasks = questContext.GetGroup(QuestMatcher::LoginTask);
}

void LoginTaskTrackerSystem::Execute() {
  if (enteredStates.empty() && updateRequests.empty()) return;

  const DateTime now = GameServices::Time().UtcNow();
  for (QuestEntity& task : tasks.Snapshot()) {
    // Calendar dates are compared, not elapsed hours: 23:50 followed by 00:10 is a new day. An
    // absence of three days still adds only 1, and a clock set back adds nothing.
    if ((now.Date() - task.loginTask().lastLoginDate.Date()).Days() > 0) {
      Advance(task, 1);
      task.loginTask().lastLoginDate = now;  // In place: nothing listens to the date.
    }
    // The request is lowered on tasks that did not advance too, so it can be raised again.
    task.SetUpdateLoginTaskTracker(false);
  }
  // Emptied after the loop, so the next run returns early unless something new arrives.
  enteredStates.Take();
  updateRequests.Take();
}

void LoginTaskTrackerSystem::TearDown() {
  enteredStates.Deactivate();
  updateRequests.Deactivate();
}

TaskTrackerSystems::TaskTrackerSystems(Contexts& contexts) {
  Add<LevelUpTaskTrackerSystem>(contexts);
  Add<ReachLevelTaskTrackerSystem>(contexts);
  Add<EarnCurrencyTaskTrackerSystem>(contexts);
  Add<SpendCurrencyTaskTrackerSystem>(contexts);
  Add<OpenGameTaskTrackerSystem>(contexts);
  Add<LoginTaskTrackerSystem>(contexts);
}
