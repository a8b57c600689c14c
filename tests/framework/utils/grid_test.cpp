/*
 * Checks the geometry of square and hexagonal grid views, the arithmetic on cells, and the layered
 * grid that stores objects and tells listeners of changes. The views are tested by mapping cells
 * to the world and back, the object grid by the cells its listeners receive and by what can be
 * read afterwards.
 */
#include <gmock/gmock.h>

#include "framework/utils/geometry.h"
#include "framework/utils/grid_view.h"
#include "framework/utils/object_grid.h"

using testing::ElementsAre;
using Cell = Vector2Int;

TEST(GridViews, CellsMapToTheWorldAndBack) {
  const TopDownGridView square({2, 3}, {4, 3}, {1, 1}, {0, 0});
  const TopDownGridView spaced({2, 3}, {4, 3}, {1, 2}, {0.1f, 0.3f});
  const HexagonalGridView hexagonal({1, 0}, {4, 3}, 2, {0, 0});
  EXPECT_EQ(square.GetWorldPosition({0, 0}, {1, 1}), Vector2(0.5f, -4));
  EXPECT_EQ(hexagonal.GetWorldPosition({1, 0}, {1, 1}), Vector2(4, 1.7320508f));

  // Starts at -2 and runs past the grid's own size, so the conversions must hold outside the grid
  // too.
  for (const Cell cell : ObjectGridBase::GetGridPositions({-2, -2}, {6, 6})) {
    EXPECT_EQ(spaced.GetGridPosition(spaced.GetWorldPosition(cell, {2, 3}), {2, 3}), cell);
    // The shift of 0.9 on both axes moves the point about 1.27, less than the inner radius of 1.73
    // for size 2, so it must still find the same cell.
    EXPECT_EQ(hexagonal.GetGridPosition(hexagonal.GetWorldPosition(cell, {1, 1}) + 0.9f, {1, 1}), cell);
  }
}

TEST(GridViews, CellArithmetic) {
  // Halves go to the even number: 0.5 becomes 0 and 1.5 becomes 2.
  EXPECT_EQ(HexagonalGridHelper::HexRound({0.5f, 0}), Vector2(0, 0));
  EXPECT_EQ(HexagonalGridHelper::HexRound({1.5f, 0}), Vector2(2, 0));
  EXPECT_EQ(HexagonalGridHelper::Rotate60Axial({2, 1}, {1, 1}), Vector2(2, 0));
  EXPECT_EQ(HexagonalGridHelper::AxialDistance({0, 0}, {2, -1}), 2);
  // A step of (1, 1) is diagonal in axial coordinates and has a distance of 2.
  EXPECT_FALSE(HexagonalGridHelper::IsAxialNeighbour({3, 3}, {4, 4}));
  EXPECT_EQ(GridUtils::ClampGridPosition({-2, 4}, {3, 2}, {5, 5}), Cell(0, 3));
  // A block 7 wide cannot fit into 5 columns, so its x stays as given.
  EXPECT_EQ(GridUtils::ClampGridPosition({-1, 0}, {7, 1}, {5, 5}), Cell(-1, 0));
  EXPECT_THAT(GridUtils::GetAdjacentPositions({5, 5}, {0, 0}, false), ElementsAre(Cell(0, 1), Cell(1, 0)));
}

TEST(ObjectGrid, BlocksAreSetWholeOrNotAtAll) {
  ObjectGrid<const char*> grid(2, {4, 4}, nullptr);
  std::vector<Cell> changed;
  grid.AddAnyListener([&](int, Cell cell) { changed.push_back(cell); });

  EXPECT_TRUE(grid.TrySet(1, {1, 1}, {2, 2}, "a"));
  // This block overlaps the first at (1, 1), and the next one leaves the grid at x = 4. Neither
  // may write a cell or call the listener, which is why exactly four changes are expected below.
  EXPECT_FALSE(grid.TrySet(1, {0, 0}, {2, 2}, "b"));
  EXPECT_FALSE(grid.TrySet(1, {3, 3}, {2, 1}, "b"));
  EXPECT_THAT(changed, ElementsAre(Cell(1, 1), Cell(2, 1), Cell(1, 2), Cell(2, 2)));
  EXPECT_TRUE(grid.IsEmpty(0, {0, 0}, {4, 4}));
  EXPECT_EQ(grid.Get(1, {-1, 0}), nullptr);

  EXPECT_STREQ(grid.Remove(1, {0, 0}, {3, 3}), "a");
  EXPECT_TRUE(grid.IsEmpty(1, {0, 0}, {4, 4}));
}

TEST(ObjectGrid, AListenerThatRemovesItselfEndsTheDispatch) {
  ObjectGrid<const char*> grid(1, {2, 1}, nullptr);
  std::string id;
  // The listener captures id by reference because the id is assigned only once AddListener has
  // returned.
  id = grid.AddListener(0, {0, 0}, [&](int layer, Cell cell) { grid.RemoveListener(layer, cell, id); });
  EXPECT_THROW(grid.TrySet(0, {0, 0}, {2, 1}, "a"), std::logic_error);
  // The exception arrives after the first cell was written, so (0, 0) holds "a" while (1, 0) is
  // still empty.
  EXPECT_TRUE(grid.IsEmpty(0, {1, 0}, {1, 1}));
  EXPECT_STREQ(grid.Remove(0, {0, 0}, {1, 1}), "a");
  EXPECT_THROW(grid.AddListener(1, {0, 0}, {}), std::out_of_range);
}

TEST(VectorExtensions, ReachAndAngles) {
  // Overshooting counts as reached. 0.6 is 0.4 short of the target, which only the tolerance of
  // 0.5 accepts.
  EXPECT_TRUE(VectorExtensions::IsReached({0, 0}, {5, 0}, {1, 0}));
  EXPECT_FALSE(VectorExtensions::IsReached({0, 0}, {0.6f, 0}, {1, 0}));
  EXPECT_TRUE(VectorExtensions::IsReached({0, 0}, {0.6f, 0}, {1, 0}, 0.5f));
  EXPECT_FLOAT_EQ(VectorExtensions::GetZAngle({1, 1, 0}, {1, 0, 0}), -90);
  EXPECT_FLOAT_EQ(VectorExtensions::GetYAngle({0, 0, 0}, {1, 0, 1}), -45);
  // -0.0f equals 0.0f, so both must give the same hash.
  EXPECT_EQ(ZarnRect{-0.0f}.Hash(), ZarnRect{}.Hash());
}
