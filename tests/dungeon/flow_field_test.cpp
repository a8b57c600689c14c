// The ways across a map: the flow field, and the single path.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "dungeon/enemies/enemy_systems.h"
#include "dungeon/flow_field/flow_field_pathfinding.h"
#include "dungeon/flow_field/pathfinding.h"
#include "host/log.h"

namespace {

using namespace FlowFieldPathfinding;

// A map drawn with its top row first: '#' is a rock and 'G' the goal.
struct Maze {
  // Rows are drawn top first but y grows upwards, so the row index is flipped: with three rows, y
  // = 0 reads rows[2]. Both lists fill row by row with x running fastest, and the first row sets
  // the width for all.
  explicit Maze(const std::vector<std::string>& rows) : size(rows.front().size(), rows.size()) {
    Log::SetEchoInfo(false);
    for (int y = 0; y < size.y; ++y) {
      for (int x = 0; x < size.x; ++x) {
        const char mark = rows[size.y - 1 - y][x];
        if (mark == 'G') goal = {x, y};
        occupancy.push_back(mark == '#');
        rocks.push_back(mark == '#' ? std::optional(RockData{}) : std::nullopt);
      }
    }
  }

  // Runs the stages of the field by hand, each fed by those before it, to show the whole-cell step
  // of a cell. Smoothed goes through GenerateFlowField and gives the final direction.
  Vector2Int Raw(Vector2Int cell) const {
    const std::vector<int> cost = InitializeCostField(size, occupancy);
    const Flags reachable = CheckReachability(size, goal, cost);
    const std::vector<int> steps = GenerateIntegrationField(size, goal, cost, reachable);
    return GenerateFlowFieldDirections(size, steps, cost, reachable)[PositionToIndex(cell, size)];
  }
  Vector2 Smoothed(Vector2Int cell) const {
    return GenerateFlowField(size, occupancy, goal)->at(PositionToIndex(cell, size));
  }

  Vector2Int size;
  Vector2Int goal{};
  Flags occupancy;
  Pathfinding::Rocks rocks;
};

MATCHER_P2(PointsAt, x, y, "") { return glm::distance(arg, Vector2(x, y)) < 1e-3f; }

TEST(FlowFieldTest, AnOpenFloorLeadsStraightToTheGoal) {
  const Maze maze({".......", ".......", ".......", "...G...", ".......", ".......", "......."});
  EXPECT_EQ(maze.Raw({5, 5}), Vector2Int(-1, -1));
  EXPECT_THAT(maze.Smoothed({3, 5}), PointsAt(0, -1));
  EXPECT_THAT(maze.Smoothed({5, 5}), PointsAt(-0.7071, -0.7071));
  EXPECT_THAT(maze.Smoothed(maze.goal), PointsAt(0, 0));
}

TEST(FlowFieldTest, NoCornerIsCutBesideARockAndUpWinsATie) {
  // The rock is at (0, 0) and the goal at (3, 2). Cell (1, 0) touches the rock, so it may not step
  // diagonally; up and right are then equally good.
  const Maze maze({"...G", "....", "#..."});
  EXPECT_EQ(maze.Raw({2, 0}), Vector2Int(1, 1));
  EXPECT_EQ(maze.Raw({1, 0}), Vector2Int(0, 1));
}

TEST(FlowFieldTest, APocketHasNoWayAndABadGoalNoField) {
  const Maze maze({"G.#..", "..#..", "..#.."});
  EXPECT_THAT(maze.Smoothed({3, 1}), PointsAt(0, 0));
  EXPECT_EQ(GenerateFlowField(maze.size, maze.occupancy, {2, 1}), nullptr);
  // Column 5 is one past the last, yet its flat index, 5, would be that of cell (0, 1), so the
  // goal must be checked by its coordinates.
  EXPECT_THROW(GenerateFlowField(maze.size, maze.occupancy, {5, 0}), std::out_of_range);
}

TEST(FlowFieldTest, BlendedLookupsTakeOnlyNeighboursThatAgree) {
  const std::vector<Vector2> field{{-1, 0}, {1, 0}, {0.6f, 0.8f}};
  EXPECT_THAT(EnemyMoveSystem::GetFlowFieldDirectionWithThreshold({1.2f, 0}, {3, 1}, field), PointsAt(1, 0));
  EXPECT_THAT(EnemyMoveSystem::GetFlowFieldDirectionWithThreshold({1.4f, 0}, {3, 1}, field), PointsAt(0.6, 0.8));
  EXPECT_THAT(EnemyMoveSystem::GetFlowFieldDirection({3, 0}, {3, 1}, field), PointsAt(0, 0));
}

TEST(PathfindingTest, APathGoesAroundRocksInClearLines) {
  const Maze maze({"........#.", "...#....#.", "...#...G#."});
  const auto find = [&](Vector2Int start) {
    return Pathfinding::FindPath(start, maze.goal, maze.rocks, maze.size.x, maze.size.y);
  };

  const Pathfinding::Path path = find({0, 0}).value();
  // The goal lies seven columns away, so a path with a point for each cell would need at least
  // seven.
  EXPECT_LT(path.size(), 6u);
  EXPECT_EQ(path.back(), maze.goal);
  for (size_t i = 1; i < path.size(); ++i)
    EXPECT_TRUE(Pathfinding::IsPathClear(path[i - 1], path[i], maze.rocks, maze.size.x));

  EXPECT_FALSE(Pathfinding::IsPathClear({0, 0}, maze.goal, maze.rocks, maze.size.x));
  EXPECT_FALSE(find({9, 0}));
  // At the goal there is a path without points; where no way exists, as from (9, 0), there is no
  // path at all.
  EXPECT_TRUE(find(maze.goal).value().empty());
}

}  // namespace
