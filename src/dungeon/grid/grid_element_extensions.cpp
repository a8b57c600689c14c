/*
 * Writes the grid components of entities, does the cell arithmetic for footprints and searches for
 * free space. A footprint is an origin cell and a size, and extends from the origin towards larger
 * x and y. GetClosestEmptyGridCell ties the parts together: it clamps the wanted origin, spreads
 * out over adjacent cells and tests the footprint at each one until it fits.
 */
#include "dungeon/grid/grid_element_extensions.h"

#include "core/constants.h"
#include "ecs/game.h"

namespace GridElementExtensions {

void AddGridElement(GameEntity& entity, int gridId, int layer, Vector2Int position, Vector2Int size) {
  // The position comes last: it is what files the entity in the cell index.
  entity.AddGridElementSize(size);
  entity.AddGridElementDefinition(gridId);
  AddGridElementPosition(entity, layer, position);
}

void AddGridElementPosition(GameEntity& entity, int layer, Vector2Int position) {
  entity.AddGridElementPosition({position, layer});
}

void ReplaceGridElementPosition(GameEntity& entity, int layer, Vector2Int position) {
  entity.ReplaceGridElementPosition({position, layer});
}

void ReplaceGridElementPosition(GameEntity& entity, Vector2Int position) {
  ReplaceGridElementPosition(entity, GetGridLayer(entity.gridElementPosition()), position);
}

// An entity without a size component counts as a single cell.
Vector2Int GetGridElementSize(const GameEntity& entity) {
  return entity.hasGridElementSize() ? entity.gridElementSize().size : Vector2Int{1, 1};
}

// The stored position has three parts: x and y are the cell, z is the layer. GetGridPosition drops
// the z.
int GetGridLayer(const GridElementPositionComponent& component) { return component.position.z; }

Vector2Int GetGridPosition(const GridElementPositionComponent& component) { return component.position; }

// Corners count as neighbours; a cell is not its own neighbour.
bool IsNeighbour(Vector2Int a, Vector2Int b) { return Contains(Neighbours, b - a); }

std::vector<Vector2Int> GetGridPositions(Vector2Int position, Vector2Int objSize) {
  std::vector<Vector2Int> cells;
  for (int row = 0; row < objSize.y; ++row) {
    for (int column = 0; column < objSize.x; ++column) cells.push_back(position + Vector2Int{column, row});
  }
  return cells;
}

// Pulls a footprint back by as much as it sticks out. In a 10 by 10 grid, size (2, 2) at (9, -1)
// has an overflow of (1, 0), and (9, 0) less that gives (8, 0).
Vector2Int ClampGridPosition(Vector2Int position, Vector2Int objSize, Vector2Int gridSize) {
  const Vector2Int overflow = glm::max(position + objSize - gridSize, 0);
  return glm::max(position, 0) - overflow;
}

std::vector<Vector2Int> GetAdjacentPositions(Vector2Int gridSize, Vector2Int cell, bool diagonal) {
  std::vector<Vector2Int> cells;
  for (int dx = -1; dx <= 1; ++dx) {
    for (int dy = -1; dy <= 1; ++dy) {
      // 0 is the cell itself, 1 a side and 2 a corner.
      const int steps = std::abs(dx) + std::abs(dy);
      if (steps == 0 || (steps == 2 && !diagonal)) continue;
      const Vector2Int neighbour = cell + Vector2Int{dx, dy};
      if (IsInBounds(gridSize, neighbour)) cells.push_back(neighbour);
    }
  }
  return cells;
}

bool IsAllGridCellsEmpty(GameContext& gameContext, Cells positions, Cells occupied, Cells empty, int gridId) {
  namespace GridLayer = Constants::Level::GridLayer;
  return std::ranges::all_of(positions, [&](Vector2Int cell) {
    if (!ContextsExtensions::GetEntityAtGridCell(gameContext, gridId, GridLayer::TILE, cell)) return false;
    // Tested before `empty`, so a cell in both lists counts as occupied.
    if (Contains(occupied, cell)) return false;
    return !ContextsExtensions::GetEntityAtGridCell(gameContext, gridId, GridLayer::OBJECTS, cell) ||
           Contains(empty, cell);
  });
}

std::optional<Vector2Int> GetClosestEmptyGridCell(GameContext& gameContext, int gridId, Vector2Int position,
                                                  Vector2Int size, Cells occupied, Cells empty) {
  const Vector2Int gridSize = ContextsExtensions::GetEntityWithGrid(gameContext, gridId)->grid().size;

  // Serves as the queue and as the list of cells already seen, so no cell is tried twice and the
  // loop ends when the grid is used up. Origins come ring by ring, with a diagonal step counting
  // as one. The loop uses an index because push_back may move the elements.
  std::vector<Vector2Int> reached{ClampGridPosition(position, size, gridSize)};
  for (size_t next = 0; next < reached.size(); ++next) {
    const Vector2Int cell = reached[next];
    if (IsAllGridCellsEmpty(gameContext, GetGridPositions(cell, size), occupied, empty, gridId)) return cell;

    for (Vector2Int neighbour : GetAdjacentPositions(gridSize, cell, true)) {
      if (!Contains(reached, neighbour)) reached.push_back(neighbour);
    }
  }
  return std::nullopt;
}

}  // namespace GridElementExtensions
