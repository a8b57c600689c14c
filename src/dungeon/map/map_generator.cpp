#include "dungeon/map/map_generator.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "base/math.h"
#include "base/process_state.h"
#include "framework/utils/dictionary_extensions.h"
#include "framework/utils/random_utils.h"
#include "host/random.h"

RockGrid::RockGrid(int width, int height)
    : size(std::max(width, 0), std::max(height, 0)), types(static_cast<size_t>(size.x) * size.y, kFree) {}

void RockGrid::ThrowOutside() { throw std::out_of_range("The cell is outside the rock grid"); }

int RockGrid::CountNeighbours(Vector2Int cell, int type) const {
  // Every pass over the map asks this of every cell, so cells away from the border read their
  // neighbours straight from the column above, their own and the one below.
  if (cell.x > 0 && cell.y > 0 && cell.x < size.x - 1 && cell.y < size.y - 1) {
    const int* const column = &types[static_cast<size_t>(cell.x) * size.y + cell.y];
    const int* const left = column - size.y;
    const int* const right = column + size.y;
    return (left[-1] == type) + (left[0] == type) + (left[1] == type) + (column[-1] == type) + (column[1] == type) +
           (right[-1] == type) + (right[0] == type) + (right[1] == type);
  }
  int count = 0;
  for (Vector2Int offset : GridElementExtensions::Neighbours) {
    if (Contains(cell + offset) && At(cell + offset) == type) ++count;
  }
  return count;
}

std::vector<Vector2Int> RockGrid::Cells() const {
  return CellsWhere([](Vector2Int) { return true; });
}

namespace {

constexpr int kFree = RockGrid::kFree;
constexpr int kRock = RockGrid::kStandardRock;
constexpr int kClusterReach = 2;

struct MapRandom : RandomGenerator {};

int Next(int min, int max) { return ProcessState<MapRandom>().Range(min, max); }

Vector2Int RandomCell(const RockGrid& map) { return {Next(0, map.Size().x), Next(0, map.Size().y)}; }

Vector2Int RandomOffset(int reach) { return {Next(-reach, reach + 1), Next(-reach, reach + 1)}; }

int ClusterCount(const RockGrid& map, float density, float fillPercentage) {
  return SaturatingCast(static_cast<float>(map.Size().x + map.Size().y) * 0.5f * density * fillPercentage);
}

void GrowCluster(RockGrid& map, Vector2Int seed, int type, int points) {
  for (int point = 0; point < points; ++point) {
    const Vector2Int cell = seed + RandomOffset(kClusterReach);
    if (map.Contains(cell)) map[cell] = type;
  }
}

bool CanSeedOre(const RockGrid& map, Vector2Int cell) {
  return map[cell] == kRock && map.CountNeighbours(cell, kRock) > 0;
}

// The cells that can still seed ore, in column order. A cluster takes a few of them out at a time,
// so they stay where they are and a tree of counts finds the n-th of those left; each cell of the map
// knows which of them it is, for the few around a cluster.
class OreSeeds {
 public:
  OreSeeds(Vector2Int mapSize, std::vector<Vector2Int> cells)
      : cells(std::move(cells)),
        left(this->cells.size(), true),
        counts(this->cells.size() + 1),
        size(this->cells.size()),
        mapSize(mapSize),
        seedAt(static_cast<size_t>(mapSize.x) * mapSize.y, kNoSeed) {
    for (size_t at = 1; at <= size; ++at) {
      ++counts[at];
      if (const size_t parent = at + (at & -at); parent <= size) counts[parent] += counts[at];
    }
    for (size_t index = 0; index < this->cells.size(); ++index) seedAt[PlaceOf(this->cells[index])] = index;
  }

  size_t Size() const { return size; }

  Vector2Int Nth(size_t n) const {
    size_t at = 0;
    for (size_t step = std::bit_floor(cells.size()); step; step >>= 1) {
      if (at + step <= cells.size() && counts[at + step] <= n) {
        at += step;
        n -= counts[at];
      }
    }
    return cells[at];
  }

  // Takes out those within `reach` of the cell, either way on both axes, that fail the test.
  void RemoveNear(Vector2Int center, int reach, auto fails) {
    const Vector2Int from = glm::max(center - reach, Vector2Int{});
    const Vector2Int to = glm::min(center + reach, mapSize - 1);
    for (Vector2Int cell = from; cell.x <= to.x; ++cell.x) {
      for (cell.y = from.y; cell.y <= to.y; ++cell.y) {
        const size_t index = seedAt[PlaceOf(cell)];
        if (index == kNoSeed || !left[index] || !fails(cell)) continue;
        left[index] = false;
        --size;
        for (size_t at = index + 1; at <= cells.size(); at += at & -at) --counts[at];
      }
    }
  }

 private:
  static constexpr size_t kNoSeed = std::numeric_limits<size_t>::max();

  size_t PlaceOf(Vector2Int cell) const { return static_cast<size_t>(cell.x) * mapSize.y + cell.y; }

  std::vector<Vector2Int> cells;
  std::vector<bool> left;
  std::vector<size_t> counts;
  size_t size;
  Vector2Int mapSize;
  std::vector<size_t> seedAt;
};

void AddOreCluster(RockGrid& map, int type, OreSeeds& seeds) {
  constexpr int kMinTries = 3;
  constexpr int kMaxTries = 6;
  constexpr int kReach = 1;

  const Vector2Int seed = seeds.Nth(static_cast<size_t>(Next(0, static_cast<int>(seeds.Size()))));
  for (int tries = Next(kMinTries, kMaxTries + 1); tries > 0; --tries) {
    const Vector2Int cell = glm::clamp(seed + RandomOffset(kReach), Vector2Int{}, map.Size() - 1);
    if (map[cell] == kRock) map[cell] = type;
  }

  // Only the cluster's cells and their neighbours can have stopped being seeds.
  seeds.RemoveNear(seed, kReach + 1, [&](Vector2Int cell) { return !CanSeedOre(map, cell); });
}

int DominantNeighbour(const RockGrid& map, Vector2Int cell, const OrderedMap<int, float>& rockTypeWeights) {
  int dominant = kFree;
  int highestCount = 0;
  for (const auto& [type, weight] : rockTypeWeights) {
    const int count = map.CountNeighbours(cell, type);
    if (count <= highestCount) continue;
    dominant = type;
    highestCount = count;
  }
  return dominant;
}

// One smoothing pass over rock flags kept column by column with a free border all round. It runs over
// whole blocks of cells, on past the last column, so that the compiler makes it wide. The border stays
// free by itself: a cell there has at most three rocks around it.
constexpr size_t kSmoothingBlock = 32;

// The three columns are the rock flags from the cell before each cell's left neighbour on: they
// overlap, which is safe as none is written. Out of line, the compiler keeps them apart from `to`.
[[gnu::noinline]] void SmoothFlags(const uint8_t* __restrict left, const uint8_t* __restrict middle,
                                   const uint8_t* __restrict right, uint8_t* __restrict to, size_t count) {
  constexpr uint8_t kBalance = 4;
  count = (count + kSmoothingBlock - 1) & ~(kSmoothingBlock - 1);
  for (size_t at = 0; at < count; ++at) {
    const uint8_t rocks = left[at] + left[at + 1] + left[at + 2] + middle[at] + middle[at + 2] + right[at] +
                          right[at + 1] + right[at + 2];
    const uint8_t more = rocks > kBalance;
    const uint8_t fewer = rocks < kBalance;
    to[at] = more | (middle[at + 1] & !fewer);
  }
}

bool IsNearAnotherType(const RockGrid& map, Vector2Int cell) {
  constexpr int kGap = 2;
  for (int dx = -kGap; dx <= kGap; ++dx) {
    for (int dy = -kGap; dy <= kGap; ++dy) {
      const Vector2Int other = cell + Vector2Int{dx, dy};
      if (dx * dx + dy * dy > kGap * kGap || !map.Contains(other)) continue;
      if (map[other] != kFree && map[other] != map[cell]) return true;
    }
  }
  return false;
}

}  // namespace

namespace MapGenerator {

RockGrid Smoothed(const RockGrid& map) {
  constexpr int kBalance = 4;
  const Vector2Int size = map.Size();
  const size_t stride = static_cast<size_t>(size.y) + 2;
  // Whether each cell is rock, column by column, with a free border all round.
  std::vector<uint8_t> rock(stride * (static_cast<size_t>(size.x) + 2));
  for (int x = 0; x < size.x; ++x) {
    uint8_t* const column = &rock[(static_cast<size_t>(x) + 1) * stride + 1];
    const int* const types = map.Column(x).data();
    for (int y = 0; y < size.y; ++y) column[y] = types[y] == kRock;
  }
  // Of each cell and the two beside it in its column, how many are rock: the eight around a cell are
  // then three such counts side by side, less the cell itself.
  std::vector<uint8_t> columnRocks(rock.size());
  for (size_t at = 1; at + 1 < rock.size(); ++at) columnRocks[at] = rock[at - 1] + rock[at] + rock[at + 1];

  RockGrid smoothed(size.x, size.y);
  for (int x = 0; x < size.x; ++x) {
    const uint8_t* const left = &columnRocks[static_cast<size_t>(x) * stride + 1];
    const uint8_t* const middle = left + stride;
    const uint8_t* const right = middle + stride;
    const uint8_t* const self = &rock[(static_cast<size_t>(x) + 1) * stride + 1];
    const int* const before = map.Column(x).data();
    int* const after = smoothed.Column(x).data();
    for (int y = 0; y < size.y; ++y) {
      const int rocks = left[y] + middle[y] + right[y] - self[y];
      after[y] = rocks > kBalance ? kRock : rocks < kBalance ? kFree : before[y];
    }
  }
  return smoothed;
}

RockGrid Smoothed(const RockGrid& map, int passes) {
  const Vector2Int size = map.Size();
  bool onlyRockAndFree = true;
  for (int x = 0; x < size.x; ++x) {
    for (const int type : map.Column(x)) onlyRockAndFree &= type == kFree || type == kRock;
  }
  if (!onlyRockAndFree || size.x == 0 || size.y == 0) {
    RockGrid smoothed = map;
    for (int pass = 0; pass < passes; ++pass) smoothed = Smoothed(smoothed);
    return smoothed;
  }

  // Rock flags, column by column with a free column before and after and a free cell above and below
  // each, and room past the end for a pass that runs on past the last column.
  const size_t stride = static_cast<size_t>(size.y) + 2;
  const size_t first = stride + 1;
  const size_t count = stride * static_cast<size_t>(size.x) - 2;
  const size_t length = first + count + kSmoothingBlock + stride + 1;
  std::vector<uint8_t> flags(length);
  std::vector<uint8_t> next(length);
  for (int x = 0; x < size.x; ++x) {
    const std::span<const int> column = map.Column(x);
    uint8_t* const flagged = &flags[(static_cast<size_t>(x) + 1) * stride + 1];
    for (int y = 0; y < size.y; ++y) flagged[y] = column[y] == kRock;
  }
  for (int pass = 0; pass < passes; ++pass) {
    SmoothFlags(&flags[first - stride - 1], &flags[first - 1], &flags[first + stride - 1], &next[first], count);
    flags.swap(next);
  }

  RockGrid smoothed(size.x, size.y);
  for (int x = 0; x < size.x; ++x) {
    const std::span<int> column = smoothed.Column(x);
    const uint8_t* const flagged = &flags[(static_cast<size_t>(x) + 1) * stride + 1];
    for (int y = 0; y < size.y; ++y) column[y] = flagged[y] ? kRock : kFree;
  }
  return smoothed;
}

RockGrid GenerateMap(int width, int height, float fillPercentage, int smoothIterations) {
  constexpr float kDensity = 5;

  RockGrid map(width, height);
  for (int clusters = ClusterCount(map, kDensity, fillPercentage); clusters > 0; --clusters) {
    const Vector2Int seed = RandomCell(map);
    GrowCluster(map, seed, kRock, Next(width / 6, width / 3));
  }
  map = Smoothed(map, smoothIterations);
  DisconnectClusters(map);
  return map;
}

void DisconnectClusters(RockGrid& map) {
  constexpr size_t kFreedPercent = 15;

  std::vector<Vector2Int> edge =
      map.CellsWhere([&](Vector2Int cell) { return map[cell] != kFree && map.CountNeighbours(cell, kFree) > 0; });
  RandomUtils::Shuffle(edge);
  edge.resize(edge.size() * kFreedPercent / 100);
  for (Vector2Int cell : edge) map[cell] = kFree;
}

void AddOreRocks(RockGrid& map, const OrderedMap<int, int>& specialStones) {
  OreSeeds seeds(map.Size(), map.CellsWhere([&](Vector2Int cell) { return CanSeedOre(map, cell); }));
  for (const auto& [type, clusters] : specialStones) {
    for (int cluster = 0; cluster < clusters && seeds.Size() > 0; ++cluster) AddOreCluster(map, type, seeds);
  }
}

void AddSpecialOreRocks(RockGrid& map, const OrderedMap<int, int>& stoneTypesAndAmounts, int centralRadius) {
  std::vector<Vector2Int> places = map.CellsWhere([&](Vector2Int cell) {
    const Vector2Int fromCenter = glm::abs(cell - map.Size() / 2);
    return map[cell] == kFree && std::max(fromCenter.x, fromCenter.y) > centralRadius;
  });
  for (const auto& [type, amount] : stoneTypesAndAmounts) {
    for (int placed = 0; placed < amount && !places.empty(); ++placed) map[PopPicked(places, Next)] = type;
  }
}

}  // namespace MapGenerator

RockGrid OldMapGenerator::GenerateMap(int width, int height, const OrderedMap<int, float>& rockTypeWeights,
                                      float fillPercentage, int smoothIterations) {
  constexpr float kDensity = 4;
  constexpr int kMinPoints = 25;
  constexpr int kMaxPoints = 49;

  RockGrid map(width, height);
  for (int clusters = ClusterCount(map, kDensity, fillPercentage); clusters > 0; --clusters) {
    const Vector2Int seed = RandomCell(map);
    const int type = DictionaryExtensions::GetWeightedRandom(rockTypeWeights);
    GrowCluster(map, seed, type, Next(kMinPoints, kMaxPoints + 1));
  }

  for (int pass = 0; pass < smoothIterations; ++pass) {
    const RockGrid before = map;
    for (Vector2Int cell : before.Cells()) map[cell] = DominantNeighbour(before, cell, rockTypeWeights);
  }

  for (Vector2Int cell :
       map.CellsWhere([&](Vector2Int at) { return map[at] != kFree && IsNearAnotherType(map, at); })) {
    map[cell] = kFree;
  }
  return map;
}
