// The systems of task sets: making them when the player reaches their level, watching their expiry,
// making them again once expired, and receiving the requests to claim a chest or complete a task.
// TaskSystems orders every task system; nothing in the game's tree holds it yet.
#pragma once

#include "ecs/fwd.h"

// Receives completion requests. Completing a task is not settled yet, so a request stays where it is.
class CompleteTaskSystem : public ReactiveSystem<QuestEntity> {
 public:
  explicit CompleteTaskSystem(Contexts& contexts);

 private:
  bool Filter(QuestEntity&) override { return true; }
  void Execute(const QuestEntities&) override {}
};

class UnlockTaskSetsSystem : public ReactiveSystem<MetaEntity> {
 public:
  explicit UnlockTaskSetsSystem(Contexts& contexts);

 private:
  bool Filter(MetaEntity&) override { return true; }
  void Execute(const MetaEntities& entities) override;

  MetaContext& metaContext;
};

// Looks at the clock about once a second and flags the sets whose expiry has come.
class TaskSetTimerSystem : public System {
 public:
  explicit TaskSetTimerSystem(Contexts& contexts);

  void Initialize() override;
  void Execute() override;

 private:
  static constexpr float kCheckSeconds = 1;

  MetaContext& metaContext;
  float timer = 0;
  MetaGroup taskSets;
};

// Throws an expired set away with its tasks and makes it again from its configuration.
class RefreshTaskSetSystem : public ReactiveSystem<MetaEntity> {
 public:
  explicit RefreshTaskSetSystem(Contexts& contexts);

 private:
  bool Filter(MetaEntity&) override { return true; }
  void Execute(const MetaEntities& entities) override;

  MetaContext& metaContext;
  QuestContext& questContext;
};

// Receives chest claims. Claiming is not settled yet, so a request stays on its set.
class ClaimTaskSetRewardSystem : public ReactiveSystem<MetaEntity> {
 public:
  explicit ClaimTaskSetRewardSystem(Contexts& contexts);

 private:
  bool Filter(MetaEntity& entity) override;
  void Execute(const MetaEntities&) override {}
};

class TaskSystems : public Feature {
 public:
  explicit TaskSystems(Contexts& contexts);
};
