// Converts between the screen and the world, and finds the entities whose colliders lie under a circle.
#pragma once

#include <functional>
#include <vector>

#include "base/vector.h"
#include "ecs/fwd.h"

class Collider;

namespace InputExtensions {

using Condition = std::function<bool(GameEntity&)>;

// The point of the plane z = 0 under a pixel.
Vector3 GetWorldPosition(const GameEntity& cameraEntity, Vector2 screenPosition);
// The same for the pixel a little above, which the finger does not hide.
Vector3 GetWorldPositionWithOffset(const GameEntity& cameraEntity, Vector2 screenPosition);
Vector2 GetScreenPosition(const GameEntity& cameraEntity, Vector3 worldPosition);

// The entity that the collider's object, or the nearest of its ancestors, shows. Null when none does.
GameEntityPtr GetLinkedEntity(const Collider& collider);

// A query sees at most 600 colliders, and lists an entity once for each of its own.
GameEntityPtr GetObject(Vector2 worldPosition, const Condition& condition, float radius);
std::vector<GameEntityPtr> GetObjects(Vector2 worldPosition, const Condition& condition, float radius);
// The target when it lies under the circle and passes; otherwise null.
GameEntityPtr GetTargetObject(Vector2 worldPosition, GameEntityPtr targetEntity, int creationIndex,
                              const Condition& condition, float radius);

}  // namespace InputExtensions
