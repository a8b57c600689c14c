/*
 * Tests the making of rock maps, mostly by holding a stage against a slower or simpler account of
 * it. Neighbour counts are compared with a plain scan, one smoothing pass with those counts, and
 * several passes at once with single passes repeated, so each check leans on the one before. Other
 * cases count cells by type after edges are freed or ore is added. A digest over whole maps under
 * fixed entropy guards the exact result.
 */
#include "dungeon/map/map_generator.h"

#include "host/random.h"
#include "support/host/host_test.h"

namespace {

using MapGeneratorTest = HostTest;

size_t Count(const RockGrid& map, int type) {
  return map.CellsWhere([&](Vector2Int cell) { return map[cell] == type; }).size();
}

TEST_F(MapGeneratorTest, TheFillRateDecidesHowMuchIsRock) {
  EXPECT_EQ(Count(MapGenerator::GenerateMap(81, 101, 0, 5), RockGrid::kStandardRock), 0u);

  const size_t sparse = Count(MapGenerator::GenerateMap(81, 101, 0.4f, 5), RockGrid::kStandardRock);
  const size_t dense = Count(MapGenerator::GenerateMap(81, 101, 0.9f, 5), RockGrid::kStandardRock);
  // Keeps the comparison below from passing on a nearly empty map.
  EXPECT_GT(sparse, 500u);
  EXPECT_GT(dense, sparse * 3 / 2);
}

TEST_F(MapGeneratorTest, NeighboursAreCountedAlikeInsideAndOnTheBorder) {
  // A pattern with no symmetry, on a grid that is not square.
  RockGrid map(7, 5);
  // Gives all three types: (0, 1) is 0, (1, 0) is 1 and (1, 1), with 3 + 1 = 4, is 2.
  for (Vector2Int cell : map.Cells()) map[cell] = (cell.x * 3 + cell.y * cell.y) % 4 == 0 ? 2 : cell.x % 2;

  for (Vector2Int cell : map.Cells()) {
    for (int type : {0, 1, 2}) {
      int expected = 0;
      for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
          const Vector2Int other = cell + Vector2Int{dx, dy};
          // The cell itself does not count, nor does anything past the border, so a corner has
          // three neighbours at most.
          if ((dx || dy) && map.Contains(other) && map[other] == type) ++expected;
        }
      }
      EXPECT_EQ(map.CountNeighbours(cell, type), expected) << cell.x << "," << cell.y << " type " << type;
    }
  }
}

TEST_F(MapGeneratorTest, SmoothingFollowsTheRocksAroundEachCellUpToTheBorder) {
  RockGrid map(6, 5);
  for (Vector2Int cell : map.Cells()) map[cell] = (cell.x * 5 + cell.y * 3 + cell.x * cell.y) % 7 < 4;

  const RockGrid smoothed = MapGenerator::Smoothed(map);
  for (Vector2Int cell : map.Cells()) {
    const int rocks = map.CountNeighbours(cell, RockGrid::kStandardRock);
    // Exactly four rocks leave the cell as it is. Cells past the border are not rocks, so a
    // corner, with three neighbours, is always freed, and a cell on a side needs all five to
    // become rock.
    const int expected = rocks > 4 ? RockGrid::kStandardRock : rocks < 4 ? RockGrid::kFree : map[cell];
    EXPECT_EQ(smoothed[cell], expected) << cell.x << "," << cell.y;
  }
}

// Passes made together work on whole blocks of cells past the grid's end, and on grids of rock and free only.
TEST_F(MapGeneratorTest, SeveralPassesAtOnceMatchPassesOneByOne) {
  RandomGenerator random(77);
  for (const auto& [width, height, passes, withOre] : {std::tuple{1, 1, 3, false},
                                                       {1, 40, 2, false},
                                                       {40, 1, 2, false},
                                                       {33, 7, 5, false},
                                                       {64, 64, 5, false},
                                                       {3, 130, 4, false},
                                                       {29, 31, 3, true},
                                                       {5, 5, 0, false}}) {
    RockGrid map(width, height);
    for (Vector2Int cell : map.Cells()) {
      map[cell] = random.NextDouble() < 0.55 ? RockGrid::kStandardRock : RockGrid::kFree;
      if (withOre && random.NextDouble() < 0.1) map[cell] = 2;
    }

    RockGrid expected = map;
    for (int pass = 0; pass < passes; ++pass) expected = MapGenerator::Smoothed(expected);
    const RockGrid smoothed = MapGenerator::Smoothed(map, passes);
    ASSERT_EQ(smoothed.Size(), map.Size());
    for (Vector2Int cell : map.Cells()) {
      EXPECT_EQ(smoothed[cell], expected[cell]) << width << "x" << height << " at " << cell.x << "," << cell.y;
    }
  }
}

TEST_F(MapGeneratorTest, FifteenPercentOfTheEdgeTilesAreFreed) {
  // The share rounds down: 15% of 6 is 0.9, which frees none, and of 7 is 1.05, which frees one.
  for (const auto& [edgeTiles, freed] : {std::pair{6, 0}, {7, 1}, {100, 15}}) {
    // Of two rows of rock, only the one beside the free row is an edge.
    RockGrid map(edgeTiles, 3);
    for (Vector2Int cell : map.Cells()) map[cell] = cell.y < 2;

    MapGenerator::DisconnectClusters(map);
    EXPECT_EQ(map.CellsWhere([&](Vector2Int cell) { return cell.y == 1 && !map[cell]; }).size(), size_t(freed));
    // The free row and the freed tiles make up all the free cells, so the bottom row of rock is
    // untouched.
    EXPECT_EQ(Count(map, RockGrid::kFree), size_t(edgeTiles + freed));
  }
}

TEST_F(MapGeneratorTest, OreReplacesRockAndSpecialOreTakesFreeCellsAwayFromTheMiddle) {
  const RockGrid before = MapGenerator::GenerateMap(41, 41, 0.8f, 5);
  RockGrid map = before;
  MapGenerator::AddOreRocks(map, {{2, 10}});
  MapGenerator::AddSpecialOreRocks(map, {{3, 40}}, 6);

  EXPECT_GE(Count(map, 2), 10u);
  EXPECT_LE(Count(map, 2), 60u);
  EXPECT_EQ(Count(map, 3), 40u);
  for (Vector2Int cell : map.CellsWhere([&](Vector2Int at) { return map[at] > 1; })) {
    EXPECT_EQ(before[cell], map[cell] == 2 ? RockGrid::kStandardRock : RockGrid::kFree);
    // The middle is (20, 20), and special ore must be more than 6 away on at least one axis: (27,
    // 20) will do, (26, 26) will not.
    EXPECT_TRUE(map[cell] == 2 || std::abs(cell.x - 20) > 6 || std::abs(cell.y - 20) > 6);
  }
}

// Faster ways of making a map must make the same one: a saved run and a replayed seed depend on it.
TEST_F(MapGeneratorTest, AFixedEntropyMakesTheSameMapsAsEver) {
  Entropy::Fix(20260);
  uint64_t digest = 14695981039346656037u;
  for (const auto& [width, height, fill, passes] :
       {std::tuple{41, 61, 0.3f, 1}, {71, 101, 0.6f, 5}, {90, 80, 0.9f, 3}}) {
    RockGrid map = MapGenerator::GenerateMap(width, height, fill, passes);
    MapGenerator::AddOreRocks(map, {{2, 12}, {3, 7}, {4, 60}});
    MapGenerator::AddSpecialOreRocks(map, {{5, 9}}, 6);
    // Each cell is mixed into all that came before, so the order of the cells counts, and one
    // digest covers all three maps. Unsigned overflow wraps by definition.
    for (Vector2Int cell : map.Cells()) digest = (digest ^ static_cast<uint64_t>(map[cell] + 7)) * 1099511628211u;
  }
  EXPECT_EQ(digest, 2820358861610125073u);
}

TEST_F(MapGeneratorTest, AskingForMoreThanFitsPlacesWhatFits) {
  // The new grid has no rock for ore to replace. Special ore stays off the 3 by 3 square around
  // (2, 2), so 16 of the 100 find a place.
  RockGrid map(5, 5);
  MapGenerator::AddOreRocks(map, {{2, 3}});
  MapGenerator::AddSpecialOreRocks(map, {{3, 100}}, 1);

  EXPECT_EQ(Count(map, 2), 0u);
  EXPECT_EQ(Count(map, 3), 25u - 9);
}

TEST_F(MapGeneratorTest, TheOldGeneratorKeepsTypesApart) {
  const RockGrid map = OldMapGenerator::GenerateMap(60, 60, {{1, 1.0f}, {2, 1.0f}}, 0.2f, 1);

  // Both types must be there, or the check below would hold on an empty map.
  EXPECT_GT(Count(map, 1), 0u);
  EXPECT_GT(Count(map, 2), 0u);
  EXPECT_THAT(map.CellsWhere([&](Vector2Int cell) { return map[cell] == 1 && map.CountNeighbours(cell, 2) > 0; }),
              testing::IsEmpty());
}

}  // namespace
