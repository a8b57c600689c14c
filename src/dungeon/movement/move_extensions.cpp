/*
 * Turns a distance and a speed into a duration and stores the journey in the entity's move
 * component, in place of a move already under way. The entity variant stores the target itself, so
 * that the move can follow it.
 */
#include "dungeon/movement/move_extensions.h"

#include "ecs/game.h"

namespace MoveExtensions {

float TravelTime(float distance, float speed, float maxDuration) {
  const float seconds = distance / (speed == 0 ? 1 : speed);
  // A distance of 12 at speed 4 takes 3 seconds; a limit of 2 cuts that to 2, and a limit of -1
  // leaves it at 3.
  return maxDuration >= 0 ? std::min(seconds, maxDuration) : seconds;
}

void AddMove(GameEntity& entity, Vector3 target, float duration, Easing::EaseType easeType, bool bezier,
             Callback onComplete) {
  if (!entity.hasPosition()) return;
  entity.ReplaceMove(entity.position().value, target, nullptr, duration, 0, easeType, bezier, onComplete);
}

void AddMoveWithSpeed(GameEntity& entity, Vector3 target, float speed, float maxDuration, Easing::EaseType easeType,
                      bool bezier, Callback onComplete) {
  if (!entity.hasPosition()) return;
  const float duration = TravelTime(glm::distance(entity.position().value, target), speed, maxDuration);
  AddMove(entity, target, duration, easeType, bezier, std::move(onComplete));
}

void AddMoveWithSpeed(GameEntity& entity, GameEntity& target, Vector3 offset, float speed, float maxDuration,
                      Easing::EaseType easeType, bool bezier, Callback onComplete) {
  if (!entity.hasPosition() || !target.hasPosition()) return;
  const Vector3 start = entity.position().value;
  // Measured once, to the target itself: neither the offset nor later movement of the target
  // changes the duration.
  const float duration = TravelTime(glm::distance(start, target.position().value), speed, maxDuration);
  entity.ReplaceMove(start, offset, target, duration, 0, easeType, bezier, onComplete);
}

}  // namespace MoveExtensions
