// The two indices that file an entity under several keys. Game code asks them through
// ContextsExtensions.
#pragma once

#include <string>
#include <vector>

#include "ecs/fwd.h"
#include "ecs/records/geometry.h"
#include "ecs/runtime/entity_index.h"

// Finds the one element that covers a cell of a grid's layer. An element flagged Destroyed has left.
class GridElementEntityIndex : public EntityIndex<int> {
 public:
  explicit GridElementEntityIndex(GameContext& context);

  // The position's z is the layer. Cells less than 157 apart never share a key.
  static int GetGridElementHashCode(int gridId, Vector3Int position);
  // The keys of the cells that the element covers, row by row.
  static std::vector<int> GetGridPositions(Entity& element);

  GameEntityPtr GetEntityAtGridCell(int gridId, int layer, Vector2Int cell) const;
};

class TagEntityIndex : public EntityIndex<std::string> {
 public:
  explicit TagEntityIndex(ConfigContext& context);

  static std::vector<std::string> GetTags(Entity& config);

  ConfigEntities GetEntitiesWithTag(const std::string& tag) const;
};
