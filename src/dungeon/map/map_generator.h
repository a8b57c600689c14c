// Makes the rock grid of a run: random clusters, smoothed into caves, with veins of ore in them and
// lone special ores on the open floor. Every map is new; none is reproduced from a seed.
#pragma once

#include <span>
#include <vector>

#include "base/collections.h"
#include "base/vector.h"
#include "dungeon/grid/grid_element_extensions.h"

// The type of rock on each cell. Types above the standard rock are the dungeon's ores.
class RockGrid {
 public:
  static constexpr int kFree = 0;
  static constexpr int kStandardRock = 1;

  RockGrid(int width, int height);

  Vector2Int Size() const { return size; }
  bool Contains(Vector2Int cell) const { return GridElementExtensions::IsInBounds(size, cell); }
  // Throws for a cell outside the grid.
  int& operator[](Vector2Int cell) { return types[IndexOf(cell)]; }
  int operator[](Vector2Int cell) const { return types[IndexOf(cell)]; }
  // For a cell known to be inside.
  int At(Vector2Int cell) const { return types[static_cast<size_t>(cell.x) * size.y + cell.y]; }
  void Set(Vector2Int cell, int type) { types[static_cast<size_t>(cell.x) * size.y + cell.y] = type; }
  // The cells of a column known to be inside, from the top.
  std::span<int> Column(int x) { return {types.data() + static_cast<size_t>(x) * size.y, static_cast<size_t>(size.y)}; }
  std::span<const int> Column(int x) const {
    return {types.data() + static_cast<size_t>(x) * size.y, static_cast<size_t>(size.y)};
  }

  // How many of the eight cells around hold that type.
  int CountNeighbours(Vector2Int cell, int type) const;
  // The cells that pass, column by column.
  std::vector<Vector2Int> CellsWhere(auto passes) const {
    std::vector<Vector2Int> cells;
    for (Vector2Int cell{}; cell.x < size.x; ++cell.x) {
      for (cell.y = 0; cell.y < size.y; ++cell.y) {
        if (passes(cell)) cells.push_back(cell);
      }
    }
    return cells;
  }
  std::vector<Vector2Int> Cells() const;

 private:
  size_t IndexOf(Vector2Int cell) const {
    if (!Contains(cell)) ThrowOutside();
    return static_cast<size_t>(cell.x) * size.y + cell.y;
  }
  [[noreturn]] static void ThrowOutside();

  Vector2Int size;
  std::vector<int> types;
};

namespace MapGenerator {

RockGrid GenerateMap(int width, int height, float fillPercentage, int smoothIterations);
// A cell among more than four rocks becomes rock, among fewer becomes free, and otherwise stays.
RockGrid Smoothed(const RockGrid& map);
// So many passes of it.
RockGrid Smoothed(const RockGrid& map, int passes);
// Frees a share of the rocks that border on open floor, which roughens the walls and opens passages.
void DisconnectClusters(RockGrid& map);

// Turns standard rock into so many small clusters of each type.
void AddOreRocks(RockGrid& map, const OrderedMap<int, int>& specialStones);
// Puts so many rocks of each type on free cells outside the central square, as far as the cells last.
void AddSpecialOreRocks(RockGrid& map, const OrderedMap<int, int>& stoneTypesAndAmounts, int centralRadius);

}  // namespace MapGenerator

// An earlier generator, whose clusters are each of one type and never touch. No dungeon uses it.
namespace OldMapGenerator {

RockGrid GenerateMap(int width, int height, const OrderedMap<int, float>& rockTypeWeights, float fillPercentage,
                     int smoothIterations);

}  // namespace OldMapGenerator
