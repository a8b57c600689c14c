/*
 * Advances each move by one step per run: finds where the destination is now, places the entity by
 * the share of time elapsed, and ends the move once the duration is used up. As the destination is
 * looked up anew at each step, a moving target bends the path while the duration stays fixed.
 */
#include "dungeon/movement/move_system.h"

#include "core/game_services.h"
#include "ecs/game.h"
#include "framework/services/time/time_service.h"

namespace {

constexpr float kArcControlHeight = 2;

std::optional<Vector3> DestinationOf(const MoveComponent& move) {
  if (!move.targetEntity) return move.targetPosition;

  const GameEntity& target = *move.targetEntity;
  if (!target.isEnabled() || target.isDestroyed() || !target.hasPosition()) return std::nullopt;
  // With a target entity, targetPosition is an offset from it and not a place.
  return target.position().value + move.targetPosition;
}

Vector3 PointOnTheWay(const MoveComponent& move, Vector3 destination) {
  const float t = move.currentDuration / move.duration;
  // The ease type shapes only the straight line; the arc takes t as it is.
  if (!move.bezier)
    return move.startPosition + Easing::Ease(move.easeType, 0, 1, t) * (destination - move.startPosition);

  // From (0, 0) to (4, 0) the control point is (2, 2).
  const Vector2 control = Vector2(move.startPosition + destination) / 2.0f + Vector2{0, kArcControlHeight};
  return ToVector3(Easing::Bezier(t, destination, control, move.startPosition));
}

}  // namespace

MoveSystem::MoveSystem(Contexts& contexts) : gameContext(contexts.game) {}

void MoveSystem::Initialize() {
  moveGroup = gameContext.GetGroup(GameMatcher::AllOf(GameMatcher::Move, GameMatcher::Position));
}

void MoveSystem::Execute() {
  // Advance removes finished moves and so changes the group, hence the loop over a snapshot.
  for (GameEntity& entity : moveGroup.Snapshot()) {
    // An earlier move's callback may have ended this one.
    if (moveGroup.Contains(entity)) Advance(entity);
  }
}

void MoveSystem::Advance(GameEntity& entity) {
  MoveComponent& move = entity.move();
  const std::optional<Vector3> destination = DestinationOf(move);
  if (!destination) {
    entity.RemoveMove();
    return;
  }

  const Vector3 point = PointOnTheWay(move, *destination);
  move.currentDuration += GameServices::Time().DeltaTime();
  if (move.currentDuration < move.duration) {
    entity.ReplacePosition(point);
    return;
  }

  CallIfSet(Callback(move.onComplete));  // A copy: the callback may replace the component that holds it.
  if (!entity.isEnabled()) return;
  if (entity.hasMove()) entity.RemoveMove();
  entity.ReplacePosition(*destination);
}
