// Cover the screen while a transition state stands between two game states. A state's transition flag
// holds its change back until the cover's animation has ended.
#pragma once

#include "core/game_state/game_state_systems.h"

class EnteringTransitionGameStateSystem : public GameStateSystem {
 public:
  explicit EnteringTransitionGameStateSystem(Contexts& contexts);

 private:
  bool Filter(GameEntity& entity) override;
  void Execute(const GameEntities& entities) override;
};

class EnteredTransitionGameStateSystem : public GameStateSystem {
 public:
  explicit EnteredTransitionGameStateSystem(Contexts& contexts);

 private:
  bool Filter(GameEntity& entity) override;
  void Execute(const GameEntities& entities) override;
};
