// Cell arithmetic on an endless grid. A cell's x and y lie along the world's x and z. Cell ids wrap at 32 bits.
#pragma once

#include <utility>

#include "core/constants.h"
#include "ecs/fwd.h"
#include "ecs/records/geometry.h"

namespace EndlessGridUtils {

using Constants::Level::DEFAULT_GRID;

Vector3 GetWorldPosition(int xIndex, int yIndex, const EndlessGrid& grid = DEFAULT_GRID);
Vector3 GetWorldPosition(Vector2Int gridPosition, const EndlessGrid& grid = DEFAULT_GRID);
Vector3 GetWorldPosition(Vector3Int gridPosition, const EndlessGrid& grid = DEFAULT_GRID);
Vector2Int GetGridPosition(Vector3 worldPosition, const EndlessGrid& grid = DEFAULT_GRID);

// These two see a tile as a cube, with an index for each axis of the world.
std::pair<Vector3, Vector3> GetTileMinMaxPoints(int xIndex, int yIndex, int zIndex,
                                                const EndlessGrid& grid = DEFAULT_GRID);
bool IsPositionInTile(Vector3 position, int xIndex, int yIndex, int zIndex, const EndlessGrid& grid = DEFAULT_GRID);
bool IsPositionInTile(Vector3 position, Vector3Int gridPosition, const EndlessGrid& grid = DEFAULT_GRID);

// The middle of the cells that a grid element covers.
Vector3 GetCenterPosition(GameEntity& entity, const EndlessGrid& grid = DEFAULT_GRID);

// Folds 0, -1, 1, -2, 2 onto 0, 1, 2, 3, 4, as the pairing takes no negative numbers.
int AdjustIndex(int index);
int CantorPairing(int k1, int k2);
int CantorPairing(int k1, int k2, int k3);
int GetUniqueIdOfGridPosition(Vector3Int gridPosition);
// The entity whose unique id is the cell's id, or null.
GameEntityPtr GetTileEntity(Vector3Int tilePos);

}  // namespace EndlessGridUtils
