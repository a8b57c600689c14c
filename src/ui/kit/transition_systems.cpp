/*
 * Covers the screen around a change of game state in two reactive steps. When a transition state
 * is being entered the cover appears, and once it has been entered the next state is requested and
 * the cover leaves. Both steps hand the cover the same kind of callback, which clears one state's
 * transition flag when the animation is done.
 */
#include "ui/kit/transition_systems.h"

#include "ecs/game.h"
#include "ui/kit/ui_modules.h"

namespace {

Callback ReleaseLater(GameEntityRef state) {
  return [state] {
    // The state may be gone by the time the animation ends, so the reference is tested first.
    if (state) state->SetGameStateTransition(false);
  };
}

}  // namespace

EnteringTransitionGameStateSystem::EnteringTransitionGameStateSystem(Contexts& contexts)
    : GameStateSystem(contexts, contexts.game.CreateCollector(GameMatcher::AllOf(GameMatcher::TransitionGameState,
                                                                                 GameMatcher::OnEnteringGameState))) {}

bool EnteringTransitionGameStateSystem::Filter(GameEntity& entity) {
  return entity.hasTransitionGameState() && entity.isOnEnteringGameState();
}

void EnteringTransitionGameStateSystem::Execute(const GameEntities& entities) {
  UIManager::GetModule<GameStateTransitionUI>()->AnimateAppear(ReleaseLater(Single(entities)));
}

EnteredTransitionGameStateSystem::EnteredTransitionGameStateSystem(Contexts& contexts)
    : GameStateSystem(contexts, contexts.game.CreateCollector(GameMatcher::AllOf(GameMatcher::TransitionGameState,
                                                                                 GameMatcher::OnEnteredGameState))) {}

bool EnteredTransitionGameStateSystem::Filter(GameEntity& entity) {
  return entity.hasTransitionGameState() && entity.isOnEnteredGameState();
}

void EnteredTransitionGameStateSystem::Execute(const GameEntities& entities) {
  GameEntity& next = *Single(entities).transitionGameState().nextGameStateEntity;
  next.SetChangeGameState(true);
  // Raised before AnimateDisappear, which calls back at once when the cover is inactive; raised
  // after it, the flag would stay set.
  next.SetGameStateTransition(true);
  UIManager::GetModule<GameStateTransitionUI>()->AnimateDisappear(ReleaseLater(next));
}
