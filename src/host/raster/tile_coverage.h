// Which tiles of a large quad's reach it paints something in. A quad leaves out the tiles where its
// texels are all clear, for there it paints nothing, whatever its colour: a sky of stars that
// twinkles then repaints only around its stars. What is worked out is kept from one frame to the next
// while the quad stays where it is, and so are the counts of clear texels it was worked out from.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "host/raster/quad_list.h"

namespace TileDigests {

constexpr uint64_t kSeed = 0x9e3779b97f4a7c15;
// Each step can be undone for a known value, so that two different runs of values seldom meet.
inline uint64_t Mix(uint64_t digest, uint64_t value) {
  digest = (digest ^ value) * 0xff51afd7ed558ccd;
  return digest ^ digest >> 29;
}

}  // namespace TileDigests

class TileCoverage {
 public:
  static constexpr int kSide = 16;
  // A tile of a reach is its row below the reach's first tile, shifted up by `kRowShift`, and its
  // column right of it.
  static constexpr int kRowShift = 16;
  static uint32_t PlaceOf(int row, int column) {
    return static_cast<uint32_t>(row) << kRowShift | static_cast<uint32_t>(column);
  }
  static Vector2Int TileAt(Vector2Int first, uint32_t place) {
    return first + Vector2Int{static_cast<int>(place & ((1u << kRowShift) - 1)), static_cast<int>(place >> kRowShift)};
  }
  // A sprite that moves every other frame, or back and forth, needs the same counts again soon.
  static constexpr uint64_t kFramesKept = 8;

  // The first and the last tile, across and down, that a box of pixels that is not empty reaches into.
  static std::pair<Vector2Int, Vector2Int> TilesOf(const QuadList::Clip& box) {
    return {box.min / kSide, (box.max - 1) / kSide};
  }
  // The pixels of the tile, across and down, from the top left: a tile at the picture's right or
  // bottom edge ends there, which this does not know.
  static QuadList::Clip PixelsOf(Vector2Int tile) { return {tile * kSide, (tile + 1) * kSide}; }

  // The tiles of a quad's reach that it paints something in, row by row.
  struct Coverage {
    std::vector<uint32_t> tiles;
    bool isKnown = false;
    // The frame it was last asked for, and the first of those in a row.
    uint64_t frame = 0;
    uint64_t since = 0;
    // The counts it was worked out from, kept while the quad stands still: when it moves on, it will
    // mostly ask for the same ones.
    std::optional<uint64_t> countsKey;
  };
  // A coverage to be worked out, for the quad of the batch that reaches so far.
  struct Uncovered {
    Coverage* coverage;
    const QuadList::Batch* batch;
    const QuadList::Quad* quad;
    QuadList::Clip reach;
    // Whose it is, for the caller.
    size_t touch;
  };

  // The coverage of the quad that stands at `key` in this frame, or null when the quad is too small to
  // be worth it, when its texels do not lie on it in one piece, or when its opaque part reaches into
  // every tile of its reach.
  Coverage* Find(const QuadList::Quad& quad, const QuadList::Clip& reach, const QuadList::Clip& opaque, uint64_t key,
                 uint64_t frame);
  // Works out which tiles of its reach the quad paints something in. Several threads may work out
  // coverages at once.
  void Cover(const Uncovered& uncovered, uint64_t frame);
  // Lets go of coverages not asked for in this frame, and of counts not asked for in a while.
  void EndFrame(uint64_t frame);

  // How many texels of a region of a texture are not clear, summed from the region's top left to
  // each texel, one row and column more than the region: whether a box is clear is then four reads.
  // A quad that moves over the picture keeps its texels, and so its counts, which also outlast
  // writes to other parts of its texture. The sums are kept only modulo 2^8, a byte a texel: the four
  // reads still give the count of a box of fewer texels than that, and a larger box is asked in strips.
  using Sum = uint8_t;
  // Writes the sums of the region from `min` to `max`, both corners included, row by row into `sums`,
  // which has room for the row of zeros above the region and the column of zeros to its left.
  static void Count(const Texture& texture, Vector2Int min, Vector2Int max, Sum* sums);

 private:
  static constexpr int64_t kMostTexelsCounted = int64_t{std::numeric_limits<Sum>::max()};
  struct Counts {
    uint64_t version = 0;
    Vector2Int min{};
    Vector2Int max{};
    // Written whole each time they are made, so never cleared first.
    std::unique_ptr<Sum[]> sums;
    size_t held = 0;
    uint64_t frame = 0;
    // Held while the counts are made or checked.
    std::mutex turn;
  };

  // Whether the texels of the box, both corners included, are all clear.
  static bool IsClear(const Counts& region, Vector2Int low, Vector2Int high);
  const Counts& CountsOf(const Texture& texture, Vector2Int min, Vector2Int max, uint64_t& key, uint64_t frame);

  std::unordered_map<uint64_t, Coverage> coverages;
  // Coverages are worked out on several threads, which share the map of counts.
  std::mutex countsTurn;
  std::unordered_map<uint64_t, Counts> counts;
};
