// The end of a run. A win or a death leads to the completion popup and from there to the exit; the
// pause popup leads straight to the exit. Only a win brings the ore home.
#pragma once

#include "ecs/fwd.h"

class DungeonRewardSystem : public ReactiveSystem<GameEntity> {
 public:
  explicit DungeonRewardSystem(Contexts& contexts);

 private:
  bool Filter(GameEntity& entity) override;
  void Execute(const GameEntities& dungeons) override;

  GameContext& gameContext;
  MetaContext& metaContext;
};

// Returns to the home screen and destroys everything that the run made.
class ExitDungeonSystem : public ReactiveSystem<GameEntity> {
 public:
  explicit ExitDungeonSystem(Contexts& contexts);

 private:
  bool Filter(GameEntity& entity) override;
  void Execute(const GameEntities& dungeons) override;

  GameContext& gameContext;
};
