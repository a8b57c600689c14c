// Unlocks each event of the home screen once the player has the xp for it. None is locked again.
#pragma once

#include "ecs/fwd.h"

class EventUnlockSystem : public ReactiveSystem<MetaEntity> {
 public:
  explicit EventUnlockSystem(Contexts& contexts);

  void Initialize() override { UnlockEvents(); }

 private:
  bool Filter(MetaEntity& currency) override;
  void Execute(const MetaEntities&) override { UnlockEvents(); }
  void UnlockEvents();

  MetaContext& metaContext;
};
