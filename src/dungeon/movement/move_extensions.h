// Sends an entity to a target over time, along an eased line or a low arc. MoveSystem carries the
// move out. An entity without a position is not moved.
#pragma once

#include "base/easing.h"
#include "base/event.h"
#include "base/vector.h"
#include "ecs/fwd.h"

namespace MoveExtensions {

// The seconds that a distance takes. A speed of 0 counts as 1, and a negative `maxDuration` is no limit.
float TravelTime(float distance, float speed, float maxDuration);

void AddMove(GameEntity& entity, Vector3 target, float duration, Easing::EaseType easeType, bool bezier = false,
             Callback onComplete = {});
void AddMoveWithSpeed(GameEntity& entity, Vector3 target, float speed, float maxDuration, Easing::EaseType easeType,
                      bool bezier = false, Callback onComplete = {});
// Follows the target as it moves, and gives up without calling back when it is gone.
void AddMoveWithSpeed(GameEntity& entity, GameEntity& target, Vector3 offset, float speed, float maxDuration,
                      Easing::EaseType easeType, bool bezier = false, Callback onComplete = {});

}  // namespace MoveExtensions
