// A large quad's coverage is worked out from sums of the texels of its texture that are not clear.
// However they are made, they must be the sums that counting one texel at a time gives, to the last
// bit: every answer of whether a box is clear is read from them.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/raster/tile_coverage.h"

namespace {

using Sum = TileCoverage::Sum;

// The sums as they were made before they were counted a vector at a time.
std::vector<Sum> PlainCounts(const Texture& texture, Vector2Int min, Vector2Int max) {
  const int across = max.x - min.x + 2, down = max.y - min.y + 2;
  std::vector<Sum> sums(static_cast<size_t>(across) * down, 0);
  for (int y = min.y; y <= max.y; ++y) {
    const Pixel* row = texture.Row(y);
    Sum* above = sums.data() + static_cast<size_t>(y - min.y) * across;
    Sum* own = above + across;
    Sum inRow = 0;
    for (int x = min.x; x <= max.x; ++x) {
      inRow += row[x] != 0;
      own[x - min.x + 1] = static_cast<Sum>(above[x - min.x + 1] + inRow);
    }
  }
  return sums;
}

// A texel's place, stirred, so that patterns do not line up with the vectors' lanes.
uint32_t Stir(int x, int y) {
  uint32_t value = static_cast<uint32_t>(x) * 0x9e3779b1u ^ static_cast<uint32_t>(y) * 0x85ebca77u;
  value ^= value >> 15;
  return value * 0x2c1b3c6du;
}

struct Fill {
  std::string name;
  std::function<Pixel(int, int)> texel;
};

TEST(TileCoverageTest, CountsAreThoseOfThePlainLoopForAnySizeFillAndRegion) {
  const std::vector<Fill> fills{
      {"clear", [](int, int) { return Pixel{0}; }},
      {"dense", [](int x, int y) { return Stir(x, y) % 13 == 0 ? Pixel{0} : Pixel{0xff402010}; }},
      {"sparse", [](int x, int y) { return Stir(x, y) % 29 == 0 ? Pixel{0x80808080} : Pixel{0}; }},
      // Any bit of a texel makes it not clear, whichever channel it lies in.
      {"single bits", [](int x, int y) { return Stir(x, y) % 3 == 0 ? Pixel{1} << Stir(y, x) % 32 : Pixel{0}; }},
  };
  struct Region {
    Vector2Int size;
    Vector2Int min;
    Vector2Int max;
  };
  const std::vector<Region> regions{
      {{1, 1}, {0, 0}, {0, 0}},
      {{7, 3}, {0, 0}, {6, 2}},
      {{16, 5}, {0, 0}, {15, 4}},
      {{17, 9}, {1, 2}, {16, 8}},
      {{37, 29}, {3, 5}, {35, 27}},
      {{301, 7}, {13, 1}, {300, 6}},
      // More texels than the sums hold, so that they wrap.
      {{300, 261}, {0, 0}, {299, 260}},
      {{333, 250}, {5, 3}, {330, 248}},
  };
  for (const Region& region : regions) {
    for (const Fill& fill : fills) {
      Texture texture(region.size);
      for (int y = 0; y < region.size.y; ++y) {
        for (int x = 0; x < region.size.x; ++x) texture.Row(y)[x] = fill.texel(x, y);
      }
      const std::vector<Sum> expected = PlainCounts(texture, region.min, region.max);
      // Whatever the memory held before, every sum is written.
      std::vector<Sum> counted(expected.size(), Sum{0xa5});
      TileCoverage::Count(texture, region.min, region.max, counted.data());
      const int across = region.max.x - region.min.x + 2;
      for (size_t index = 0; index < expected.size(); ++index) {
        ASSERT_EQ(counted[index], expected[index])
            << fill.name << " texture of " << region.size.x << "x" << region.size.y << " from (" << region.min.x << ", "
            << region.min.y << "), sum " << index % across << " of row " << index / across;
      }
    }
  }
}

}  // namespace
