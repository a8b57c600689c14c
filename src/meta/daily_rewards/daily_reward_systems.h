// The daily reward's systems: unlocking at a player level, moving to the next day, and claiming the
// day and the due chests. Nothing in the game's tree holds DailyRewardSystems yet.
#pragma once

#include "ecs/fwd.h"

class UnlockDailyRewardSystem : public ReactiveSystem<MetaEntity> {
 public:
  explicit UnlockDailyRewardSystem(Contexts& contexts);

 private:
  bool Filter(MetaEntity& entity) override;
  void Execute(const MetaEntities& entities) override;

  MetaContext& metaContext;
  ConfigContext& configContext;
};

// Moves on one day at most a request, and only once today's reward is claimed.
class DailyRewardSystem : public ReactiveSystem<MetaEntity> {
 public:
  explicit DailyRewardSystem(Contexts& contexts);

 private:
  bool Filter(MetaEntity&) override { return true; }
  void Execute(const MetaEntities& entities) override;

  MetaContext& metaContext;
};

// Grants every day from the last claimed one to today.
class ClaimDailyRewardSystem : public ReactiveSystem<MetaEntity> {
 public:
  explicit ClaimDailyRewardSystem(Contexts& contexts);

 private:
  bool Filter(MetaEntity&) override { return true; }
  void Execute(const MetaEntities& entities) override;
  void ClaimDays();

  MetaContext& metaContext;
};

// Grants every chest that the days have earned since the last claimed one.
class ClaimDailyRewardChestSystem : public ReactiveSystem<MetaEntity> {
 public:
  explicit ClaimDailyRewardChestSystem(Contexts& contexts);

 private:
  bool Filter(MetaEntity&) override { return true; }
  void Execute(const MetaEntities& entities) override;
  void ClaimChests();

  MetaContext& metaContext;
};

class DailyRewardSystems : public Feature {
 public:
  explicit DailyRewardSystems(Contexts& contexts);
};
