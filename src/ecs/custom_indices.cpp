/*
 * Builds the index keys for grid cells and for tags, and answers lookups with them. Each index
 * takes a group and a static function that lists an entity's keys, so a lookup must form its key
 * just as that function does.
 */
#include "ecs/custom_indices.h"

#include "ecs/config.h"
#include "ecs/game.h"

GridElementEntityIndex::GridElementEntityIndex(GameContext& context)
    : EntityIndex(
          Contexts::GridElementEntityIndex, IndexKind::Primary,
          context.GroupOf(GameMatcher::AllOf(GameMatcher::GridElementPosition, GameMatcher::GridElementDefinition)
                              .NoneOf(GameMatcher::Destroyed)),
          &GetGridPositions) {}

int GridElementEntityIndex::GetGridElementHashCode(int gridId, Vector3Int position) {
  constexpr uint32_t kStride = 157;
  constexpr uint32_t kOffset = 191383;
  // One step in x moves the key by 157 * 157 = 24649, one in y by 157 and one in z by 1. The
  // unsigned constants make overflow wrap, which signed arithmetic does not promise.
  return static_cast<int>(((gridId * kStride + kOffset + position.x) * kStride + position.y) * kStride + position.z);
}

std::vector<int> GridElementEntityIndex::GetGridPositions(Entity& element) {
  const auto& entity = static_cast<GameEntity&>(element);
  // An element without a size covers one cell. A 2x3 one yields six keys, from the corner towards
  // higher x and y; a zero on either axis yields none.
  const Vector2Int size = entity.hasGridElementSize() ? entity.gridElementSize().size : Vector2Int(1, 1);
  const Vector3Int corner = entity.gridElementPosition().position;
  const int gridId = entity.gridElementDefinition().gridId;

  std::vector<int> keys;
  for (int row = 0; row < size.y; ++row) {
    for (int column = 0; column < size.x; ++column) {
      keys.push_back(GetGridElementHashCode(gridId, corner + Vector3Int(column, row, 0)));
    }
  }
  return keys;
}

GameEntityPtr GridElementEntityIndex::GetEntityAtGridCell(int gridId, int layer, Vector2Int cell) const {
  return static_cast<GameEntity*>(FindOne(GetGridElementHashCode(gridId, {cell, layer})));
}

TagEntityIndex::TagEntityIndex(ConfigContext& context)
    : EntityIndex(Contexts::TagEntityIndex, IndexKind::Many, context.GroupOf(ConfigMatcher::Tag), &GetTags) {}

std::vector<std::string> TagEntityIndex::GetTags(Entity& config) {
  return static_cast<ConfigEntity&>(config).tag().tagList;
}

ConfigEntities TagEntityIndex::GetEntitiesWithTag(const std::string& tag) const { return ConfigEntities(Find(tag)); }
