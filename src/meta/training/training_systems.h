// Training a card over time, and collecting it. Neither is in the game's tree yet.
#pragma once

#include "ecs/fwd.h"

// Counts the training card's seconds in simulation time; what passes the duration is dropped.
class TrainingSystem : public System {
 public:
  explicit TrainingSystem(Contexts& contexts);

  void Initialize() override;
  void Execute() override;

 private:
  ConfigContext& configContext;
  MetaContext& metaContext;
  MetaGroup trainingCards;
};

// A card is collected when its ready-to-collect mark is taken away: it frees its slot, grants its
// reward, shows it, and goes.
class TrainingCardRewardSystem : public ReactiveSystem<MetaEntity> {
 public:
  explicit TrainingCardRewardSystem(Contexts& contexts);

 private:
  bool Filter(MetaEntity& entity) override;
  void Execute(const MetaEntities& entities) override;

  MetaContext& metaContext;
};
