/*
 * Checks the conversion between world positions and grid cells, and the search for a tile by its
 * cell.
 */
#include "core/endless_grid_utils.h"

#include "ecs/game.h"
#include "support/host/host_test.h"

using namespace EndlessGridUtils;
using EndlessGridTest = HostTest;

TEST_F(EndlessGridTest, CellsLieAlongXAndZ) {
  // Rounding goes down, not towards zero, so -0.5 lies in cell -1; the height is ignored.
  EXPECT_EQ(GetGridPosition({2.5f, 7, -0.5f}), Vector2Int(2, -1));
  // With origin 1 and cell size 2, x is 1 + 2 * 2 = 5 and z is 1 - 2 = -1.
  EXPECT_EQ(GetWorldPosition(2, -1, {{1, 1, 1}, 2}), Vector3(5, 1, -1));
  EXPECT_TRUE(IsPositionInTile({1, 0, 0.5f}, 1, 0, 0));
  EXPECT_FALSE(IsPositionInTile({2, 0, 0.5f}, 1, 0, 0));
}

TEST_F(EndlessGridTest, ACellsIdFindsItsEntity) {
  GameEntity& tile = Contexts::sharedInstance().game.CreateEntity();
  tile.AddUniqueId("6");
  tile.AddGridElementPosition({1, 0, 0});
  tile.AddGridElementSize({2, 3});
  // The center is the mean of the covered cells: 1 and 2 give 1.5, and 0 to 2 give 1.
  EXPECT_EQ(GetCenterPosition(*GetTileEntity({1, 0, 0})), Vector3(1.5f, 0, 1));
  EXPECT_FALSE(GetTileEntity({-1, 0, 0}));
  // The product 65536 * 65537 wraps in 32 bits to 65536 before it is halved.
  EXPECT_EQ(CantorPairing(65536, 0), 32768);
}
