// Board geometry: views that convert between cells and world positions on square and hexagonal boards, and the cell
// arithmetic under them. An object may cover several cells; its size is given in cells.
#pragma once

#include <array>
#include <vector>

#include "base/vector.h"

class IObjectGridView {
 public:
  virtual ~IObjectGridView() = default;

  // The cell at which an object shown at that position is anchored.
  virtual Vector2Int GetGridPosition(Vector2 worldPosition, Vector2 size) const = 0;
  virtual Vector2 GetWorldPosition(Vector2 gridPosition, Vector2 size) const = 0;
  virtual Vector2 GetBoardSize() const = 0;
  virtual Vector2 GetTileSize() const = 0;
  virtual Vector2 GetGridOrigin() const = 0;
  virtual Vector2Int GetGridSize() const = 0;
};

// A rectangular board whose centre is at (origin.x, -origin.y).
class TopDownGridView : public IObjectGridView {
 public:
  TopDownGridView(Vector2 origin, Vector2Int gridSize, Vector2 tileSize, Vector2 spacing)
      : origin(origin), gridSize(gridSize), tileSize(tileSize), spacing(spacing) {}

  Vector2Int GetGridPosition(Vector2 worldPosition, Vector2 size) const override;
  Vector2 GetWorldPosition(Vector2 gridPosition, Vector2 size) const override;
  Vector2 GetBoardSize() const override { return Pitch() * Vector2(gridSize) - spacing; }
  Vector2 GetTileSize() const override { return tileSize; }
  Vector2 GetGridOrigin() const override { return origin; }
  Vector2Int GetGridSize() const override { return gridSize; }

 private:
  Vector2 Pitch() const { return tileSize + spacing; }
  Vector2 Center() const { return {origin.x, -origin.y}; }

  const Vector2 origin;
  const Vector2Int gridSize;
  const Vector2 tileSize;
  const Vector2 spacing;
};

// Flat-topped hexagons in axial coordinates, with cell (0, 0) at the origin. The tile size runs from centre to corner.
class HexagonalGridView : public IObjectGridView {
 public:
  HexagonalGridView(Vector2 origin, Vector2Int gridSize, float tileSize, Vector2 spacing)
      : origin(origin), tileSize(tileSize), gridSize(gridSize), spacing(spacing) {}

  Vector2Int GetGridPosition(Vector2 worldPosition, Vector2 size) const override;
  Vector2 GetWorldPosition(Vector2 gridPosition, Vector2 size) const override;
  Vector2 GetBoardSize() const override { return gridSize; }
  Vector2 GetTileSize() const override { return {1, 1}; }
  Vector2 GetGridOrigin() const override { return origin; }
  Vector2Int GetGridSize() const override { return gridSize; }

 private:
  const Vector2 origin;
  const float tileSize;
  const Vector2Int gridSize;
  [[maybe_unused]] const Vector2 spacing;
};

namespace HexagonalGridHelper {

inline constexpr std::array<Vector2Int, 6> AxialNeighbours{{{1, 0}, {1, -1}, {0, -1}, {-1, 0}, {-1, 1}, {0, 1}}};

bool IsAxialNeighbour(Vector2Int a, Vector2Int b);
Vector2 HexRound(Vector2 axial);
Vector3 CubeRound(Vector3 cube);
Vector2 CubeToAxial(Vector3 cube);
Vector3 AxialToCube(Vector2 axial);
float CubeDistance(Vector3 a, Vector3 b);
float AxialDistance(Vector2 a, Vector2 b);
Vector2 Rotate60Axial(Vector2 position, Vector2 center);

}  // namespace HexagonalGridHelper

namespace GridUtils {

// Moves an object inside the grid. One that is larger than the grid ends at a negative position.
Vector2Int ClampGridPosition(Vector2Int position, Vector2Int objSize, Vector2Int gridSize);
// The neighbours inside the grid, column by column.
std::vector<Vector2Int> GetAdjacentPositions(Vector2Int gridSize, Vector2Int cell, bool diagonal);
bool IsInBounds(Vector2Int bounds, Vector2Int vector);

}  // namespace GridUtils
