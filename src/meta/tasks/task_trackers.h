// The trackers move each kind of task towards its goal from what happens in the game: levels, currency
// earned and spent, games opened and days logged in. Progress never passes the goal.
#pragma once

#include "ecs/fwd.h"

// Every step in which the player level is set counts one level, even when it stays the same.
class LevelUpTaskTrackerSystem : public ReactiveSystem<MetaEntity> {
 public:
  explicit LevelUpTaskTrackerSystem(Contexts& contexts);

  void Initialize() override;

 private:
  bool Filter(MetaEntity&) override { return true; }
  void Execute(const MetaEntities& entities) override;

  QuestContext& questContext;
  QuestGroup tasks;
};

// Follows the level itself, so a task made above its goal stands at its goal.
class ReachLevelTaskTrackerSystem : public System {
 public:
  explicit ReachLevelTaskTrackerSystem(Contexts& contexts);

  void Initialize() override;
  void Execute() override;
  void TearDown() override;

 private:
  MetaContext& metaContext;
  QuestContext& questContext;
  MetaCollector levelChanges;
  QuestCollector newTasks;
  QuestGroup tasks;
};

// Counts what the currency's marker holds when it runs.
class EarnCurrencyTaskTrackerSystem : public ReactiveSystem<MetaEntity> {
 public:
  explicit EarnCurrencyTaskTrackerSystem(Contexts& contexts);

  void Initialize() override;

 private:
  bool Filter(MetaEntity& entity) override;
  void Execute(const MetaEntities& entities) override;

  QuestContext& questContext;
  QuestGroup tasks;
};

class SpendCurrencyTaskTrackerSystem : public ReactiveSystem<MetaEntity> {
 public:
  explicit SpendCurrencyTaskTrackerSystem(Contexts& contexts);

  void Initialize() override;

 private:
  bool Filter(MetaEntity& entity) override;
  void Execute(const MetaEntities& entities) override;

  QuestContext& questContext;
  QuestGroup tasks;
};

// Waits for a game state that counts as a level to be entered.
class OpenGameTaskTrackerSystem : public ReactiveSystem<GameEntity> {
 public:
  explicit OpenGameTaskTrackerSystem(Contexts& contexts);

  void Initialize() override;

 private:
  bool Filter(GameEntity&) override { return true; }
  void Execute(const GameEntities& entities) override;

  QuestContext& questContext;
  QuestGroup tasks;
};

// Counts a login once a UTC day.
class LoginTaskTrackerSystem : public System {
 public:
  explicit LoginTaskTrackerSystem(Contexts& contexts);

  void Initialize() override;
  void Execute() override;
  void TearDown() override;

 private:
  GameContext& gameContext;
  QuestContext& questContext;
  GameCollector enteredStates;
  QuestCollector updateRequests;
  QuestGroup tasks;
};

class TaskTrackerSystems : public Feature {
 public:
  explicit TaskTrackerSystems(Contexts& contexts);
};
