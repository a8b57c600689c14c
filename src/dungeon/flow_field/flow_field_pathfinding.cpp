/*
 * Computes, for every cell of a grid, the direction in which to walk towards one goal around
 * rocks. GenerateFlowField runs the stages in order: costs, cells connected to the goal, step
 * distances from the goal, the neighbour with the lowest distance, and a smoothing pass. The
 * arrays passed between the stages have one entry per cell and share the index of PositionToIndex.
 * Both floods spread over sides only, while the directions may also cut corners.
 */
#include "dungeon/flow_field/flow_field_pathfinding.h"

#include <numbers>
#include <span>
#include <stdexcept>

#include "host/log.h"

namespace FlowFieldPathfinding {
namespace {

constexpr int kFreeCost = 1;
// Lower than any real distance, so reachability has to be checked before distances are compared.
constexpr int kUnreachable = -1;
constexpr int kUnvisited = std::numeric_limits<int>::max();

// Relies on NeighborOffsets listing the four sides before the four corners.
constexpr std::span kSides = std::span(NeighborOffsets).first<4>();
constexpr std::span kCorners = std::span(NeighborOffsets).last<4>();
// Both weights are 1 / (1 + distance): a side is 1 away, a corner the square root of 2, which
// gives about 0.41.
constexpr float kSideWeight = 0.5f;
constexpr float kCornerWeight = 1 / (1 + std::numbers::sqrt2_v<float>);

// Calls `visit(offset, index)` for each of those neighbours that lies inside the grid.
template <class Visit>
void ForNeighbors(Vector2Int cell, std::span<const Vector2Int, 4> offsets, Vector2Int gridSize, Visit visit) {
  for (const Vector2Int offset : offsets) {
    if (IsInsideGrid(cell + offset, gridSize)) visit(offset, PositionToIndex(cell + offset, gridSize));
  }
}

// Spreads from the start, first in first out, to every side neighbour for which `enter(from, to)` holds.
template <class Enter>
void Flood(Vector2Int start, Vector2Int gridSize, Enter enter) {
  std::vector<Vector2Int> queue{start};
  queue.reserve(gridSize.x * gridSize.y);

  // Goes by index because the queue grows during the loop, and copies the cell because growth
  // could move the elements. `enter` must refuse a cell that has nothing new, or the flood would
  // not end.
  for (size_t next = 0; next < queue.size(); ++next) {
    const Vector2Int cell = queue[next];
    ForNeighbors(cell, kSides, gridSize, [&](Vector2Int offset, int neighbor) {
      if (enter(PositionToIndex(cell, gridSize), neighbor)) queue.push_back(cell + offset);
    });
  }
}

}  // namespace

SharedList<Vector2> GenerateFlowField(Vector2Int gridSize, const Flags& rockData, Vector2Int goal) {
  Log::Info("[FlowFieldPathfinding] GenerateFlowField started.");
  if (!IsInsideGrid(goal, gridSize)) throw std::out_of_range("The goal is outside the grid");
  // A goal inside a rock gives null instead of a field, while one outside the grid throws.
  if (rockData.at(PositionToIndex(goal, gridSize))) {
    Log::Info("[FlowFieldPathfinding] Goal position is blocked.");
    return nullptr;
  }

  const std::vector<int> costField = InitializeCostField(gridSize, rockData);
  const Flags reachable = CheckReachability(gridSize, goal, costField);
  const std::vector<int> integrationField = GenerateIntegrationField(gridSize, goal, costField, reachable);
  const std::vector<Vector2Int> directions =
      GenerateFlowFieldDirections(gridSize, integrationField, costField, reachable);
  return MakeList(PostProcessFlowField(gridSize, directions, costField));
}

std::vector<int> InitializeCostField(Vector2Int gridSize, const Flags& rockData) {
  Log::Info("[FlowFieldPathfinding] InitializeCostField started.");
  std::vector<int> costField(gridSize.x * gridSize.y);
  for (size_t index = 0; index < costField.size(); ++index)
    costField[index] = rockData.at(index) ? kBlocked : kFreeCost;
  Log::Info("[FlowFieldPathfinding] InitializeCostField completed.");
  return costField;
}

Flags CheckReachability(Vector2Int gridSize, Vector2Int goal, const std::vector<int>& costField) {
  Flags reachable(costField.size());
  // Marked by hand, because Flood asks `enter` only about neighbours, not about the start.
  reachable.at(PositionToIndex(goal, gridSize)) = true;

  // Two free cells that touch only at a corner are not connected by this.
  Flood(goal, gridSize, [&](int, int neighbor) {
    if (reachable[neighbor] || costField[neighbor] == kBlocked) return false;
    reachable[neighbor] = true;
    return true;
  });
  return reachable;
}

std::vector<int> GenerateIntegrationField(Vector2Int gridSize, Vector2Int goal, const std::vector<int>& costField,
                                          const Flags& reachable) {
  std::vector<int> field(costField.size());
  for (size_t index = 0; index < field.size(); ++index) field[index] = reachable[index] ? kUnvisited : kUnreachable;
  // Without a reachable goal no distance is filled in, and reachable cells stay unvisited.
  if (!reachable.at(PositionToIndex(goal, gridSize))) return field;

  field[PositionToIndex(goal, gridSize)] = 0;
  Flood(goal, gridSize, [&](int cell, int neighbor) {
    if (!reachable[neighbor] || costField[neighbor] == kBlocked) return false;

    // A cell is queued only after it has a distance, so the large unvisited value is never added
    // to.
    const int cost = field[cell] + costField[neighbor];
    // Demanding a strictly lower cost ends the flood. As each step costs 1, the first visit is
    // already the shortest: sides of the goal get 1, and its corners 2, by way of a side.
    if (cost >= field[neighbor]) return false;
    field[neighbor] = cost;
    return true;
  });
  return field;
}

std::vector<Vector2Int> GenerateFlowFieldDirections(Vector2Int gridSize, const std::vector<int>& integrationField,
                                                    const std::vector<int>& costField, const Flags& reachable) {
  std::vector<Vector2Int> directions(costField.size(), Vector2Int{});

  for (int index = 0; index < std::ssize(directions); ++index) {
    if (!reachable[index] || integrationField[index] == kUnvisited) continue;

    // Starting from the cell's own distance means that only a step closer counts. The goal has no
    // such neighbour and keeps a zero direction. Among equals the first one found stays.
    int lowest = integrationField[index];
    bool isBesideRock = false;
    const auto consider = [&](Vector2Int offset, int neighbor) {
      isBesideRock |= costField[neighbor] == kBlocked;
      if (!reachable[neighbor] || integrationField[neighbor] >= lowest) return;
      lowest = integrationField[neighbor];
      directions[index] = offset;
    };

    const Vector2Int cell = IndexToPosition(index, gridSize);
    ForNeighbors(cell, kSides, gridSize, consider);
    // The side pass must come first, as it finds the rocks. Diagonally next to the goal, at
    // distance 2, a cell points straight at it, but with a rock on any side it takes a side of
    // distance 1, so that nobody cuts across a rock's corner.
    if (!isBesideRock) ForNeighbors(cell, kCorners, gridSize, consider);
  }
  return directions;
}

std::vector<Vector2> PostProcessFlowField(Vector2Int gridSize, const std::vector<Vector2Int>& flowField,
                                          const std::vector<int>& costField) {
  std::vector<Vector2> smoothed;
  smoothed.reserve(flowField.size());
  for (int y = 0; y < gridSize.y; ++y) {
    // The inner loop runs over x so that the entries are appended in index order.
    for (int x = 0; x < gridSize.x; ++x)
      smoothed.push_back(GetWeightedAverageDirection(gridSize, flowField, {x, y}, costField));
  }
  return smoothed;
}

// Averages the directions of the neighbours, not the cell's own, so a rock cell gets a direction
// too if a free neighbour has one. Two sides with (1, 0) and a corner with (1, 1) sum to about
// (1.41, 0.41), or (0.96, 0.28) at length 1.
Vector2 GetWeightedAverageDirection(Vector2Int gridSize, const std::vector<Vector2Int>& flowField,
                                    Vector2Int currentPosition, const std::vector<int>& costField) {
  Vector2 sum{};
  float totalWeight = 0;
  const auto add = [&](std::span<const Vector2Int, 4> offsets, float weight) {
    Vector2Int directions{};
    int count = 0;
    ForNeighbors(currentPosition, offsets, gridSize, [&](Vector2Int, int neighbor) {
      if (costField[neighbor] == kBlocked) return;
      directions += flowField[neighbor];
      // Neighbours without a direction add no weight, so a cell that has only such neighbours gets
      // zero instead of a division by zero.
      count += flowField[neighbor] != Vector2Int{};
    });
    sum += Vector2(directions) * weight;
    totalWeight += static_cast<float>(count) * weight;
  };

  add(kSides, kSideWeight);
  add(kCorners, kCornerWeight);
  return totalWeight > 0 ? Normalized(sum / totalWeight) : Vector2{};
}

}  // namespace FlowFieldPathfinding
