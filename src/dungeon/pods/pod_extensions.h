// Chooses where pods come down, and creates them.
#pragma once

#include <string>

#include "base/vector.h"
#include "ecs/fwd.h"

namespace PodExtensions {

// A pod stands twice as large as its template.
inline constexpr float kPodScale = 2;

// A cell well inside the map, out of the hero's sight when the map has room for that.
Vector2 GetRandomRescuePos();
// A point of the ring around the centre that is clear of the map's border; the nearest such point when the
// ring has none. Throws std::invalid_argument unless `minDistance` is below `radius`.
Vector2 GetRandomPosition(Vector2 center, float radius, float minDistance);
// Whether the point keeps clear of the border of a map of that size.
bool IsInsideGrid(Vector2 position, Vector2Int gridSize);

// The first pod of a run brings the hero; the second fetches it.
GameEntity& CreatePod(Vector2 podPos, bool isFirstTime);
GameEntity& GenerateBoosterPod(Vector2 podPos, const std::string& boosterId);

}  // namespace PodExtensions
