// Computes a flow field: for every cell of a map, the way towards one goal over free cells. It touches
// nothing but its arguments and the log, so any thread may run it. All fields are indexed x + y * width.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <vector>

#include "base/collections.h"
#include "base/vector.h"
#include "dungeon/grid/grid_element_extensions.h"

namespace FlowFieldPathfinding {

// One flag for each cell.
using Flags = std::vector<uint8_t>;

inline constexpr int kBlocked = std::numeric_limits<int>::max();
// The four sides, then the corners. Between equally good neighbours the earlier one wins.
inline constexpr std::array<Vector2Int, 8> NeighborOffsets{
    {{0, 1}, {1, 0}, {0, -1}, {-1, 0}, {-1, -1}, {-1, 1}, {1, -1}, {1, 1}}};

// Unit vectors, and zero where there is no way. Null when the goal holds a rock; throws when it is outside the grid.
SharedList<Vector2> GenerateFlowField(Vector2Int gridSize, const Flags& rockData, Vector2Int goal);

std::vector<int> InitializeCostField(Vector2Int gridSize, const Flags& rockData);
Flags CheckReachability(Vector2Int gridSize, Vector2Int goal, const std::vector<int>& costField);
// The cost of the way to the goal; -1 where there is none.
std::vector<int> GenerateIntegrationField(Vector2Int gridSize, Vector2Int goal, const std::vector<int>& costField,
                                          const Flags& reachable);
// The offset of the best neighbour. Beside a rock no corner is cut.
std::vector<Vector2Int> GenerateFlowFieldDirections(Vector2Int gridSize, const std::vector<int>& integrationField,
                                                    const std::vector<int>& costField, const Flags& reachable);
// Gives each cell the mean direction of its neighbours, which rounds off the turns.
std::vector<Vector2> PostProcessFlowField(Vector2Int gridSize, const std::vector<Vector2Int>& flowField,
                                          const std::vector<int>& costField);
Vector2 GetWeightedAverageDirection(Vector2Int gridSize, const std::vector<Vector2Int>& flowField,
                                    Vector2Int currentPosition, const std::vector<int>& costField);

inline int PositionToIndex(Vector2Int position, Vector2Int gridSize) { return position.y * gridSize.x + position.x; }
inline Vector2Int IndexToPosition(int index, Vector2Int gridSize) { return {index % gridSize.x, index / gridSize.x}; }
inline bool IsInsideGrid(Vector2Int position, Vector2Int gridSize) {
  return GridElementExtensions::IsInBounds(gridSize, position);
}

}  // namespace FlowFieldPathfinding
