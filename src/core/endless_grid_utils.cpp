/*
 * Converts between the cells of an endless grid and world positions, and finds a cell's game
 * entity through a number made from its indices. Indices may be negative, so AdjustIndex first
 * folds each into a non-negative one, and CantorPairing then joins them two at a time.
 */
#include "core/endless_grid_utils.h"

#include <cstdint>
#include <string>

#include "base/math.h"
#include "ecs/game.h"

namespace EndlessGridUtils {

Vector3 GetWorldPosition(int xIndex, int yIndex, const EndlessGrid& grid) {
  // The second index runs along the world's z, not its height: with tiles of size 1 around the
  // origin, (2, 3) lies at (2, 0, 3).
  return grid.worldCenterPos + grid.tileSize * Vector3(xIndex, 0, yIndex);
}

Vector3 GetWorldPosition(Vector2Int gridPosition, const EndlessGrid& grid) {
  return GetWorldPosition(gridPosition.x, gridPosition.y, grid);
}

Vector3 GetWorldPosition(Vector3Int gridPosition, const EndlessGrid& grid) {
  return GetWorldPosition(gridPosition.x, gridPosition.y, grid);
}

Vector2Int GetGridPosition(Vector3 worldPosition, const EndlessGrid& grid) {
  const Vector3 inTiles = (worldPosition - grid.worldCenterPos) / grid.tileSize;
  // Rounding down matters below zero: -0.5 belongs to cell -1, while truncation would put it in
  // cell 0.
  return {FloorToInt(inTiles.x), FloorToInt(inTiles.z)};
}

std::pair<Vector3, Vector3> GetTileMinMaxPoints(int xIndex, int yIndex, int zIndex, const EndlessGrid& grid) {
  // Here yIndex does count in height, unlike in GetWorldPosition.
  const Vector3 min = grid.worldCenterPos + grid.tileSize * Vector3(xIndex, yIndex, zIndex);
  return {min, min + grid.tileSize};
}

bool IsPositionInTile(Vector3 position, int xIndex, int yIndex, int zIndex, const EndlessGrid& grid) {
  const auto [min, max] = GetTileMinMaxPoints(xIndex, yIndex, zIndex, grid);
  // The lower faces belong to the tile and the upper ones do not, so a point on a shared face is
  // in one tile only.
  return glm::all(glm::lessThanEqual(min, position)) && glm::all(glm::lessThan(position, max));
}

bool IsPositionInTile(Vector3 position, Vector3Int gridPosition, const EndlessGrid& grid) {
  return IsPositionInTile(position, gridPosition.x, gridPosition.y, gridPosition.z, grid);
}

Vector3 GetCenterPosition(GameEntity& entity, const EndlessGrid& grid) {
  const Vector3 firstCell = GetWorldPosition(entity.gridElementPosition().position, grid);
  // From the first cell to the middle of the block: a size of 1 gives 0, 2 gives 0.5 and 3 gives
  // 1.
  const Vector2 toMiddle = Vector2(entity.gridElementSize().size) * 0.5f - 0.5f;
  return {firstCell.x + toMiddle.x, 0, firstCell.z + toMiddle.y};
}

int AdjustIndex(int index) {
  const int64_t doubled = int64_t{2} * index;
  // 0, 1, 2 become 0, 2, 4 and -1, -2 become 1, 3, so the two signs never meet.
  return static_cast<int>(index >= 0 ? doubled : -doubled - 1);
}

int CantorPairing(int k1, int k2) {
  // Unsigned, because a large product then wraps, where signed overflow would be undefined. The
  // product is exact up to a sum of 46340. The order of the arguments counts: (1, 2) gives 6 + 2 =
  // 8, but (2, 1) gives 7.
  const uint32_t sum = static_cast<uint32_t>(k1) + k2;
  const int64_t triangle = static_cast<int>(sum * (sum + 1)) / 2;
  return static_cast<int>(triangle + k2);
}

int CantorPairing(int k1, int k2, int k3) { return CantorPairing(CantorPairing(k1, k2), k3); }

int GetUniqueIdOfGridPosition(Vector3Int gridPosition) {
  // Cell (1, 0, -1) folds to 2, 0 and 1; the first two pair to 3, and 3 with 1 gives 11.
  return CantorPairing(AdjustIndex(gridPosition.x), AdjustIndex(gridPosition.y), AdjustIndex(gridPosition.z));
}

GameEntityPtr GetTileEntity(Vector3Int tilePos) {
  // The entity is found only if its unique id is this same number as decimal text.
  const std::string id = std::to_string(GetUniqueIdOfGridPosition(tilePos));
  return ContextsExtensions::GetEntityWithUniqueId(Contexts::sharedInstance().game, id);
}

}  // namespace EndlessGridUtils
