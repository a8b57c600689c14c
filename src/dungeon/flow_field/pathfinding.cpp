/*
 * Searches breadth first over the four sides of each cell, so the way it finds has the fewest
 * steps. FindPath notes for each cell it reaches where it came from, ReconstructPath follows these
 * notes back from the goal, and SimplifyPath drops cells that a straight walk can skip.
 */
#include "dungeon/flow_field/pathfinding.h"

#include "dungeon/flow_field/flow_field_pathfinding.h"

namespace Pathfinding {
namespace {

int IndexOf(Vector2Int cell, int width) { return cell.x + cell.y * width; }

}  // namespace

std::optional<Path> FindPath(Vector2Int start, Vector2Int goal, const Rocks& rocks, int width, int height) {
  if (rocks.at(IndexOf(goal, width))) return std::nullopt;

  CameFrom cameFrom(rocks.size());
  // The start is its own predecessor, which marks it as reached and keeps the search from entering
  // it again.
  cameFrom.at(IndexOf(start, width)) = start;

  // The front is popped only after the body, which still reads it for each neighbour.
  for (std::deque<Vector2Int> queue{start}; !queue.empty() && queue.front() != goal; queue.pop_front()) {
    for (const Vector2Int neighbour : GetNeighbours(queue.front(), width, height)) {
      const int index = IndexOf(neighbour, width);
      if (rocks.at(index) || cameFrom[index]) continue;

      cameFrom[index] = queue.front();
      queue.push_back(neighbour);
    }
  }

  // When start and goal are the same free cell, the entry is set and the result is an empty path,
  // not nullopt.
  if (!cameFrom[IndexOf(goal, width)]) return std::nullopt;
  return SimplifyPath(ReconstructPath(start, goal, cameFrom, width), rocks, width);
}

std::vector<Vector2Int> GetNeighbours(Vector2Int node, int width, int height) {
  std::vector<Vector2Int> neighbours;
  for (const Vector2Int offset : {Vector2Int{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
    if (FlowFieldPathfinding::IsInsideGrid(node + offset, {width, height})) neighbours.push_back(node + offset);
  }
  return neighbours;
}

Path ReconstructPath(Vector2Int start, Vector2Int goal, const CameFrom& cameFrom, int width) {
  Path path;
  for (Vector2Int cell = goal; cell != start; cell = cameFrom.at(IndexOf(cell, width)).value()) path.push_front(cell);
  return path;
}

Path SimplifyPath(const Path& originalPath, const Rocks& rocks, int width) {
  if (originalPath.size() < 3) return originalPath;

  Path path{originalPath.front()};
  // Cell i stays only if a rock blocks the line from the last kept cell to cell i + 1.
  for (size_t i = 1; i + 1 < originalPath.size(); ++i) {
    if (!IsPathClear(path.back(), originalPath[i + 1], rocks, width)) path.push_back(originalPath[i]);
  }
  path.push_back(originalPath.back());
  return path;
}

bool IsPathClear(Vector2Int start, Vector2Int end, const Rocks& rocks, int width) {
  const Vector2Int distance = glm::abs(end - start);
  const Vector2Int step = glm::sign(end - start);
  // Bresenham's line: error decides which axis steps next, and one pass may step both. From (0, 0)
  // to (3, 1) it starts at 1 and visits (0, 0), (1, 0), (2, 1), (3, 1).
  int error = (distance.x > distance.y ? distance.x : -distance.y) / 2;

  for (Vector2Int cell = start; !rocks.at(IndexOf(cell, width));) {
    if (cell == end) return true;

    const int errorBefore = error;
    if (errorBefore > -distance.x) {
      error -= distance.y;
      cell.x += step.x;
    }
    if (errorBefore < distance.y) {
      error += distance.x;
      cell.y += step.y;
    }
  }
  return false;
}

}  // namespace Pathfinding
