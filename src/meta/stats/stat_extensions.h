// The levels that the player has bought for the hero's and the drone's stats. The price of an upgrade
// depends only on how many were bought before it.
#pragma once

#include <optional>

#include "ecs/fwd.h"

struct ConsoleTypeDeclarations;

namespace StatExtensions {

// The stats below their highest level.
MetaEntities GetUpgradableStats(MetaContext& metaContext);
int GetNumberOfStatUpgrades(MetaContext& metaContext);
// In gold. Absent when every stat is at its highest level or the price list has run out.
std::optional<double> GetNextUpgradePrice(MetaContext& metaContext);

// Puts every stat on that level.
void SetDungeon(int level);
ConsoleTypeDeclarations ConsoleDeclarations();

}  // namespace StatExtensions
