/*
 * Converts between cells and world positions for both board types and holds the cell arithmetic
 * they share. The square view measures from the board's lower corner in steps of tile plus
 * spacing. The hexagonal view works in axial coordinates and goes through cube coordinates to
 * round, since there the three axes can be treated alike. Neither view clamps, so a point off the
 * board gives a cell outside the grid.
 */
#include "framework/utils/grid_view.h"

#include "base/collections.h"
#include "base/math.h"
#include "framework/utils/dbg.h"

namespace {

constexpr float kRootThree = 1.7320508f;
constexpr float kThirdOfRootThree = 0.57735026f;

Vector2Int Floored(Vector2 point) { return {FloorToInt(point.x), FloorToInt(point.y)}; }

}  // namespace

Vector2Int TopDownGridView::GetGridPosition(Vector2 worldPosition, Vector2 size) const {
  // Moves from the object's centre to the centre of its first cell. For a size of 2 that is half a
  // pitch back on each axis.
  const Vector2 firstCell = worldPosition - (size - 1.0f) * Pitch() / 2.0f - Center();
  // Cells are counted from the lower corner by pitch, so the gap after a tile belongs to that
  // tile.
  return Floored((GetBoardSize() / 2.0f + firstCell) / Pitch());
}

Vector2 TopDownGridView::GetWorldPosition(Vector2 gridPosition, Vector2 size) const {
  // The centre of the covered cells: on a 3 by 3 board at the origin, with tiles of 1 and no
  // spacing, cell 0 lies at -1 for size 1 and at -0.5 for size 2.
  const Vector2 fromCorner = tileSize / 2.0f + (2.0f * gridPosition + size - 1.0f) * Pitch() / 2.0f;
  return fromCorner - GetBoardSize() / 2.0f + Center();
}

Vector2Int HexagonalGridView::GetGridPosition(Vector2 worldPosition, Vector2 size) const {
  if (size.x > 1 || size.y > 1) Dbg::LogError("Different objects sizes are not implemented in hexagonal grid view!");

  const Vector2 offset = worldPosition - origin;
  // The inverse of the formula in GetWorldPosition, with the tile size divided out on the next
  // line.
  const Vector2 axial{offset.x * (2.0f / 3), offset.y * kThirdOfRootThree - offset.x * (1.0f / 3)};
  // HexRound already gives whole numbers; flooring only makes them integers.
  return Floored(HexagonalGridHelper::HexRound(axial / tileSize));
}

Vector2 HexagonalGridView::GetWorldPosition(Vector2 gridPosition, Vector2 size) const {
  const Vector2 axial = HexagonalGridHelper::Rotate60Axial(gridPosition + (size - 1.0f) / 2.0f, gridPosition);
  return origin + Vector2{tileSize * 1.5f * axial.x, tileSize * (kRootThree / 2 * axial.x + kRootThree * axial.y)};
}

namespace HexagonalGridHelper {

// The table holds the opposite of each of its steps, so the order of the two cells does not
// matter.
bool IsAxialNeighbour(Vector2Int a, Vector2Int b) { return Contains(AxialNeighbours, b - a); }

Vector2 HexRound(Vector2 axial) { return CubeToAxial(CubeRound(AxialToCube(axial))); }

// The three must sum to zero, so the one that rounding moved most is worked out from the other two.
Vector3 CubeRound(Vector3 cube) {
  Vector3 rounded{RoundHalfToEven(cube.x), RoundHalfToEven(cube.y), RoundHalfToEven(cube.z)};
  const Vector3 moved = glm::abs(rounded - cube);
  // For example (0.4, -0.7, 0.3) rounds to (0, -1, 0), which sums to -1. x moved most, so it
  // becomes 1 - 0 = 1, giving (1, -1, 0).
  if (moved.x > moved.y && moved.x > moved.z) {
    rounded.x = -rounded.y - rounded.z;
  } else if (moved.y > moved.z) {
    rounded.y = -rounded.x - rounded.z;
  } else {
    rounded.z = -rounded.x - rounded.y;
  }
  return rounded;
}

// y can be dropped because it is always -x - z.
Vector2 CubeToAxial(Vector3 cube) { return {cube.x, cube.z}; }
Vector3 AxialToCube(Vector2 axial) { return {axial.x, -axial.x - axial.y, axial.y}; }

float CubeDistance(Vector3 a, Vector3 b) {
  const Vector3 apart = glm::abs(a - b);
  // One step changes two coordinates by 1, so the sum counts each step twice: (0, 0, 0) to (2, -1,
  // -1) is 4 / 2 = 2.
  return (apart.x + apart.y + apart.z) * 0.5f;
}

float AxialDistance(Vector2 a, Vector2 b) { return CubeDistance(AxialToCube(a), AxialToCube(b)); }

Vector2 Rotate60Axial(Vector2 position, Vector2 center) {
  const Vector3 offset = AxialToCube(position - center);
  // Turns the offset (q, r) into (q + r, -q), which takes each entry of AxialNeighbours to the
  // next: (1, 0) becomes (1, -1).
  return center - Vector2{offset.y, offset.x};
}

}  // namespace HexagonalGridHelper

namespace GridUtils {

Vector2Int ClampGridPosition(Vector2Int position, Vector2Int objSize, Vector2Int gridSize) {
  // How far the object sticks out past the far edge: position 4 with size 2 in a grid of 5 gives
  // 1, so it moves back to 3.
  const Vector2Int overhang = glm::max(position + objSize - gridSize, 0);
  return glm::max(position, 0) - overhang;
}

std::vector<Vector2Int> GetAdjacentPositions(Vector2Int gridSize, Vector2Int cell, bool diagonal) {
  std::vector<Vector2Int> neighbours;
  for (int x = -1; x <= 1; ++x) {
    for (int y = -1; y <= 1; ++y) {
      // 0 is the cell itself, 1 a side neighbour and 2 a diagonal one.
      const int steps = std::abs(x) + std::abs(y);
      if (steps == 0 || (steps > 1 && !diagonal)) continue;
      const Vector2Int neighbour = cell + Vector2Int{x, y};
      if (IsInBounds(gridSize, neighbour)) neighbours.push_back(neighbour);
    }
  }
  return neighbours;
}

bool IsInBounds(Vector2Int bounds, Vector2Int vector) {
  // The upper bound is exclusive, so a bound of 0 contains nothing.
  return vector.x >= 0 && vector.x < bounds.x && vector.y >= 0 && vector.y < bounds.y;
}

}  // namespace GridUtils
