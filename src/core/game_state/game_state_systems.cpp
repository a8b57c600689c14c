/*
 * Moves the game from one top-level state to the next by setting flags on two entities, the
 * requested state and the active one. The systems react to these flags and so pass the change from
 * one to another. With an active state a plain change takes five steps: exiting, entering, exited,
 * entered, replaced. With none it takes three: entering, entered, active.
 */
#include "core/game_state/game_state_systems.h"

#include "ecs/game.h"
#include "framework/utils/dbg.h"
#include "host/time.h"

namespace {

// A requested state that is entering and has no transition flag. While the flag is there the state
// stays out of this match, so the change waits in the entering phase until the flag is removed.
EntityMatcher<GameEntity> EnteringUncovered() {
  return GameMatcher::AllOf(GameMatcher::ChangeGameState, GameMatcher::OnEnteringGameState)
      .NoneOf(GameMatcher::GameStateTransition);
}

}  // namespace

GameEntity& GameStateContextExtensions::ChangeGameState(GameContext& context) {
  GameEntity& next = context.CreateEntity();
  next.SetChangeGameState(true);
  return next;
}

GameEntity& GameStateContextExtensions::ChangeGameStateWithTransition(GameContext& context) {
  // Not flagged as a change yet: the transition is the one request under way, and it carries
  // `next` in its TransitionGameState component.
  GameEntity& next = context.CreateEntity();
  GameEntity& transition = ChangeGameState(context);
  transition.SetGameStateTransition(true);
  transition.AddTransitionGameState(next);
  return next;
}

GameStateSystem::GameStateSystem(Contexts& contexts, GameCollector trigger)
    : ReactiveSystem(std::move(trigger)), gameContext(contexts.game) {}

GameEntity& GameStateSystem::Single(const GameEntities& entities) {
  if (entities.size() != 1) {
    throw EntityError("Expected one game state, but found several.", "Request only one change at a time.");
  }
  return entities[0];
}

UpdateActiveGameStateSystem::UpdateActiveGameStateSystem(Contexts& contexts)
    : GameStateSystem(contexts, contexts.game.CreateCollector(GameMatcher::AllOf(GameMatcher::ChangeGameState,
                                                                                 GameMatcher::OnEnteredGameState))) {}

bool UpdateActiveGameStateSystem::Filter(GameEntity& entity) {
  return entity.isChangeGameState() && entity.isOnEnteredGameState();
}

void UpdateActiveGameStateSystem::Execute(const GameEntities& entities) {
  // The old state goes first, so that two entities are never active at once.
  if (GameEntityPtr active = gameContext.activeGameStateEntity()) active->Destroy();

  GameEntity& next = Single(entities);
  next.SetActiveGameState(true);
  // Gives up the role of requested state, so that another change can be asked for, and drops the
  // entering flags, which belong to the change just finished.
  next.SetChangeGameState(false);
  next.SetOnEnteringGameState(false);
  next.SetOnEnteredGameState(false);
}

CompleteEnteringNewGameStateSystem::CompleteEnteringNewGameStateSystem(Contexts& contexts)
    : GameStateSystem(contexts, contexts.game.CreateCollector(EnteringUncovered(), GameMatcher::OnExitedGameState)) {}

// The collected entity may be either state, as the trigger also fires for the one that has exited,
// so the check goes to the active state instead. With none active, entering completes without
// waiting.
bool CompleteEnteringNewGameStateSystem::Filter(GameEntity&) {
  const GameEntityPtr active = gameContext.activeGameStateEntity();
  return !active || active->isOnExitedGameState();
}

void CompleteEnteringNewGameStateSystem::Execute(const GameEntities&) {
  GameEntity& next = *gameContext.changeGameStateEntity();
  next.SetOnEnteredGameState(true);
  Dbg::Log("[{0}] Entered {1}", Time::FrameCount(), next.ToString());
}

CompleteExitingActiveGameStateSystem::CompleteExitingActiveGameStateSystem(Contexts& contexts)
    : GameStateSystem(contexts, contexts.game.CreateCollector(EnteringUncovered())) {}

// With no active state there is nothing to exit, and Execute would have nothing to dereference.
bool CompleteExitingActiveGameStateSystem::Filter(GameEntity&) {
  const GameEntityPtr active = gameContext.activeGameStateEntity();
  return active && active->isOnExitingGameState();
}

void CompleteExitingActiveGameStateSystem::Execute(const GameEntities&) {
  GameEntity& active = *gameContext.activeGameStateEntity();
  active.SetOnExitedGameState(true);
  Dbg::Log("[{0}] Exited {1}", Time::FrameCount(), active.ToString());
}

StartEnteringNewGameStateSystem::StartEnteringNewGameStateSystem(Contexts& contexts)
    : GameStateSystem(contexts,
                      contexts.game.CreateCollector(GameMatcher::ChangeGameState, GameMatcher::OnExitingGameState)) {}

// The request itself triggers this too, but while there is an active state it is turned down until
// StartExitingActiveGameStateSystem has set the exiting flag, which triggers it again a step
// later.
bool StartEnteringNewGameStateSystem::Filter(GameEntity&) {
  const GameEntityPtr active = gameContext.activeGameStateEntity();
  return gameContext.changeGameStateEntity() && (!active || active->isOnExitingGameState());
}

void StartEnteringNewGameStateSystem::Execute(const GameEntities&) {
  GameEntity& next = *gameContext.changeGameStateEntity();
  next.SetOnEnteringGameState(true);
  Dbg::Log("[{0}] Entering {1}", Time::FrameCount(), next.ToString());
}

StartExitingActiveGameStateSystem::StartExitingActiveGameStateSystem(Contexts& contexts)
    : GameStateSystem(contexts, contexts.game.CreateCollector(GameMatcher::ChangeGameState)) {}

bool StartExitingActiveGameStateSystem::Filter(GameEntity& entity) {
  return entity.isChangeGameState() && gameContext.activeGameStateEntity();
}

void StartExitingActiveGameStateSystem::Execute(const GameEntities&) {
  GameEntity& active = *gameContext.activeGameStateEntity();
  active.SetOnExitingGameState(true);
  Dbg::Log("[{0}] Exiting {1}", Time::FrameCount(), active.ToString());
}

// Each system runs before the one whose flag it waits for, so a flag set in one step is first
// acted on in the next. In the opposite order a change could run through several phases in a
// single step.
GameStateSystems::GameStateSystems(Contexts& contexts) {
  Add<UpdateActiveGameStateSystem>(contexts);
  Add<CompleteEnteringNewGameStateSystem>(contexts);
  Add<CompleteExitingActiveGameStateSystem>(contexts);
  Add<StartEnteringNewGameStateSystem>(contexts);
  Add<StartExitingActiveGameStateSystem>(contexts);
}
