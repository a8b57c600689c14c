// Raises each stat that is marked Upgrade by one level, and rebuilds the numbers that the hero and the
// drone of the next run start with.
#pragma once

#include "ecs/fwd.h"

class UpgradeStatSystem : public ReactiveSystem<MetaEntity> {
 public:
  explicit UpgradeStatSystem(Contexts& contexts);

  void Initialize() override { CalculateStats(); }

 private:
  bool Filter(MetaEntity& stat) override;
  void Execute(const MetaEntities& stats) override;
  void CalculateStats();

  MetaContext& metaContext;
};
