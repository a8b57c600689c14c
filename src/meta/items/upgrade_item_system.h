// Delivers an item upgrade whose gold has been paid: it takes the pieces and raises the level.
#pragma once

#include "ecs/fwd.h"

class UpgradeItemSystem : public ReactiveSystem<MetaEntity> {
 public:
  explicit UpgradeItemSystem(Contexts& contexts);

 private:
  bool Filter(MetaEntity& item) override;
  void Execute(const MetaEntities& items) override;
};
