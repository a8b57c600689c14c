/*
 * Writes the flow field's vector at the object's own cell into a text each frame, and leaves the
 * text as it was while there is no dungeon or no field.
 */
#include "dungeon/flow_field/flow_field_tile_controller.h"

#include "base/number_format.h"
#include "dungeon/flow_field/flow_field_pathfinding.h"
#include "dungeon/run/dungeon_extensions.h"
#include "host/draw/sprite_renderer.h"

void FlowFieldTileController::Describe(Description<FlowFieldTileController>& d) {
  d.Base<SceneComponent>();
  d.Field("text", &FlowFieldTileController::text);
}

void FlowFieldTileController::OnFrame() {
  const GameEntityPtr dungeon = Contexts::sharedInstance().game.dungeonEntity();
  if (!dungeon || !dungeon->dungeonMap().flowFieldDirections) return;

  const DungeonMapComponent& map = dungeon->dungeonMap();
  const Vector2Int cell = DungeonExtensions::CellAt(Object().Position());
  // The cell must lie on the map. With a width of 10, cell (3, 2) reads entry 23.
  const Vector2 direction = map.flowFieldDirections->at(FlowFieldPathfinding::PositionToIndex(cell, map.size));
  text->text = NumberFormat::Format(direction.x, "0.0") + "," + NumberFormat::Format(direction.y, "0.0");
}
