// A state machine for the game's top-level states, made of entities. A requested state passes through
// entering and entered while the active one passes through exiting and exited, one phase a step; then
// it takes the active one's place. Only one change may be under way.
#pragma once

#include "ecs/fwd.h"

namespace GameStateContextExtensions {

// Both give the entity of the next state, for the caller to add its kind to.
GameEntity& ChangeGameState(GameContext& context);
// Goes by way of a transition state, which covers the screen while the states change.
GameEntity& ChangeGameStateWithTransition(GameContext& context);

}  // namespace GameStateContextExtensions

class GameStateSystem : public ReactiveSystem<GameEntity> {
 protected:
  GameStateSystem(Contexts& contexts, GameCollector trigger);

  // The one entity of a list; more than one is an error.
  static GameEntity& Single(const GameEntities& entities);

  GameContext& gameContext;
};

class UpdateActiveGameStateSystem : public GameStateSystem {
 public:
  explicit UpdateActiveGameStateSystem(Contexts& contexts);

 private:
  bool Filter(GameEntity& entity) override;
  void Execute(const GameEntities& entities) override;
};

class CompleteEnteringNewGameStateSystem : public GameStateSystem {
 public:
  explicit CompleteEnteringNewGameStateSystem(Contexts& contexts);

 private:
  bool Filter(GameEntity& entity) override;
  void Execute(const GameEntities& entities) override;
};

class CompleteExitingActiveGameStateSystem : public GameStateSystem {
 public:
  explicit CompleteExitingActiveGameStateSystem(Contexts& contexts);

 private:
  bool Filter(GameEntity& entity) override;
  void Execute(const GameEntities& entities) override;
};

class StartEnteringNewGameStateSystem : public GameStateSystem {
 public:
  explicit StartEnteringNewGameStateSystem(Contexts& contexts);

 private:
  bool Filter(GameEntity& entity) override;
  void Execute(const GameEntities& entities) override;
};

class StartExitingActiveGameStateSystem : public GameStateSystem {
 public:
  explicit StartExitingActiveGameStateSystem(Contexts& contexts);

 private:
  bool Filter(GameEntity& entity) override;
  void Execute(const GameEntities& entities) override;
};

// The later phases come first, which is what keeps the phases a step apart.
class GameStateSystems : public Feature {
 public:
  explicit GameStateSystems(Contexts& contexts);
};
