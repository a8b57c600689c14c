// Questions about the dungeon run in progress, and about the player's way through the dungeons.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/event.h"
#include "base/vector.h"
#include "ecs/fwd.h"

struct ConsoleTypeDeclarations;

struct DungeonMapComponent;
struct RockData;

namespace DungeonExtensions {

// A run exists, the landing is over, and it is neither paused nor ending.
bool IsPlayable(GameContext& gameContext);
// Whether the entity stands inside the window of cells around the camera.
bool IsOnScreen(const GameEntity& entity);

// The map cell of a point of the world. Ties go to the even cell.
Vector2Int CellAt(Vector2 position);
// The sorting order of what stands at that height: lower things are drawn in front.
int SortingOrderAt(float y);
// The rock of a cell, or nothing for a free one. Throws for a cell outside the map.
std::optional<RockData>& RockAt(const DungeonMapComponent& map, Vector2Int cell);
// The cells within an area of the world whose rocks hold ore, streamed in or not, in rows from the bottom.
std::vector<Vector2Int> OreRocksWithin(GameContext& gameContext, const Rect& area);

// Calls after so many scaled seconds, unless the run in progress now has been left by then.
void DelayedCallInRun(GameContext& gameContext, float seconds, Callback call);

// The first dungeon that the player's xp has not reached, or null.
ConfigEntityPtr GetNextDungeon();
// Throws std::invalid_argument for an id that no dungeon config has.
void SetDungeon(const std::string& dungeonId);
// The ids of the dungeons that contain the text.
std::vector<std::string> CurrencyIdAutoComplete(const std::string& text);
ConsoleTypeDeclarations ConsoleDeclarations();

}  // namespace DungeonExtensions
