/*
 * UnlockAll sells each locked entity for an amount of 1; the sale unlocks it within two frames,
 * and its component is gone after five more.
 */
#include "core/game_extensions.h"

#include "ecs/game.h"
#include "support/game/game_test.h"

TEST_F(GameTest, UnlockAllPutsLockedEntitiesOnSaleForAFewFrames) {
  Start();
  GameEntity& door = gameContext().CreateEntity();
  door.SetLocked(true);
  GameExtensions::UnlockAll();
  RunFrames(2);
  EXPECT_FALSE(door.isLocked());
  EXPECT_EQ(door.purchasable().amount, 1);
  RunFrames(5);
  EXPECT_FALSE(door.hasPurchasable());
}
