// Finds one path between two cells of a map. Enemies follow the flow field instead.
#pragma once

#include <deque>
#include <optional>
#include <vector>

#include "base/vector.h"
#include "ecs/records/dungeon.h"

namespace Pathfinding {

using Rocks = std::vector<std::optional<RockData>>;
using Path = std::deque<Vector2Int>;
// For each cell, by x + y * width, the cell from which the search reached it.
using CameFrom = std::vector<std::optional<Vector2Int>>;

// The cells to walk to, without the start. Nothing when the goal cannot be reached.
std::optional<Path> FindPath(Vector2Int start, Vector2Int goal, const Rocks& rocks, int width, int height);
std::vector<Vector2Int> GetNeighbours(Vector2Int node, int width, int height);
Path ReconstructPath(Vector2Int start, Vector2Int goal, const CameFrom& cameFrom, int width);
// Keeps both ends, and between them only the cells at which the line of sight would break.
Path SimplifyPath(const Path& originalPath, const Rocks& rocks, int width);
// Whether the straight line is free of rocks, both ends included.
bool IsPathClear(Vector2Int start, Vector2Int end, const Rocks& rocks, int width);

}  // namespace Pathfinding
