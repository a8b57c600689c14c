// Puts entities on the cells of a grid, and reasons about footprints and neighbours. To ask what
// stands on a cell, use ContextsExtensions::GetEntityAtGridCell.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "base/vector.h"
#include "ecs/fwd.h"

struct GridElementPositionComponent;

namespace GridElementExtensions {

// Where a run keeps its rocks, and the tiles that show the flow field.
inline constexpr int kDungeonGrid = 0;
inline constexpr int kRockLayer = 0;
inline constexpr int kFlowFieldLayer = 1;

inline constexpr std::array<Vector2Int, 8> Neighbours{
    {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}}};
inline constexpr std::array<Vector2Int, 4> DiagonalNeighbours{{{1, 1}, {1, -1}, {-1, -1}, {-1, 1}}};
inline constexpr std::array<Vector2Int, 4> NeighboursWithoutDiagonal{{{0, 1}, {1, 0}, {0, -1}, {-1, 0}}};

using Cells = std::span<const Vector2Int>;

void AddGridElement(GameEntity& entity, int gridId, int layer, Vector2Int position, Vector2Int size);
void AddGridElementPosition(GameEntity& entity, int layer, Vector2Int position);
void ReplaceGridElementPosition(GameEntity& entity, int layer, Vector2Int position);
// Stays on its layer.
void ReplaceGridElementPosition(GameEntity& entity, Vector2Int position);

Vector2Int GetGridElementSize(const GameEntity& entity);
int GetGridLayer(const GridElementPositionComponent& component);
Vector2Int GetGridPosition(const GridElementPositionComponent& component);

bool IsNeighbour(Vector2Int a, Vector2Int b);
inline bool IsInBounds(Vector2Int bounds, Vector2Int cell) {
  return cell.x >= 0 && cell.y >= 0 && cell.x < bounds.x && cell.y < bounds.y;
}
// The cells of a footprint, row by row.
std::vector<Vector2Int> GetGridPositions(Vector2Int position, Vector2Int objSize);
// Keeps a footprint inside the grid, if it fits.
Vector2Int ClampGridPosition(Vector2Int position, Vector2Int objSize, Vector2Int gridSize);
// The neighbours inside the grid, column by column.
std::vector<Vector2Int> GetAdjacentPositions(Vector2Int gridSize, Vector2Int cell, bool diagonal);

// A cell is empty when it has a tile and no object. `occupied` cells never are, and objects on
// `empty` cells do not count.
bool IsAllGridCellsEmpty(GameContext& gameContext, Cells positions, Cells occupied, Cells empty, int gridId);
// The nearest place at which a footprint of that size covers only empty cells.
std::optional<Vector2Int> GetClosestEmptyGridCell(GameContext& gameContext, int gridId, Vector2Int position,
                                                  Vector2Int size, Cells occupied = {}, Cells empty = {});

}  // namespace GridElementExtensions
