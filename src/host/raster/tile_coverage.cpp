#include "host/raster/tile_coverage.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <utility>

#include "host/raster/quad.h"

using Clip = QuadList::Clip;
using TileDigests::kSeed;
using TileDigests::Mix;

TileCoverage::Coverage* TileCoverage::Find(const QuadList::Quad& quad, const Clip& reach, const Clip& opaque,
                                           uint64_t key, uint64_t frame) {
  constexpr int kFewestTiles = 24;
  const auto [first, last] = TilesOf(reach);
  if ((last.x - first.x + 1) * (last.y - first.y + 1) < kFewestTiles) return nullptr;
  if (!QuadRules::IsOnePiece(quad.pixels, quad.texels)) return nullptr;
  if (!opaque.IsEmpty()) {
    const auto [opaqueFirst, opaqueLast] = TilesOf(opaque);
    if (glm::all(glm::lessThanEqual(opaqueFirst, first)) && glm::all(glm::greaterThanEqual(opaqueLast, last))) {
      return nullptr;
    }
  }

  const auto [entry, isNew] = coverages.try_emplace(key);
  Coverage& coverage = entry->second;
  if (isNew) coverage.since = frame;
  coverage.frame = frame;
  if (coverage.isKnown && coverage.countsKey) {
    if (const auto kept = counts.find(*coverage.countsKey); kept != counts.end()) kept->second.frame = frame;
  }
  return &coverage;
}

namespace {

// The texels that each tile of a reach may show, both corners included, row by row, or none for a
// tile that must be painted; and the least and the greatest of them.
struct TexelBoxes {
  std::vector<std::optional<std::pair<Vector2Int, Vector2Int>>> boxes;
  Vector2Int lowest{};
  Vector2Int highest{};
};

void FindTexelBoxes(const QuadList::Quad& quad, const Texture& texture, const Clip& reach, TexelBoxes& found) {
  const auto [first, last] = TileCoverage::TilesOf(reach);
  const Affine toTexels = QuadRules::PixelsToTexels(quad.pixels, quad.texels);
  found.boxes.clear();
  found.lowest = texture.Size();
  found.highest = {-1, -1};
  // From the centres of the tile's first and last pixels within the reach.
  const auto tileTexels = [&](Vector2Int tile) {
    const Clip pixels = Intersection(TileCoverage::PixelsOf(tile), reach);
    return QuadRules::TexelsRead(toTexels, Vector2(pixels.min) + QuadRules::kCentre,
                                 Vector2(pixels.max) - QuadRules::kCentre, texture.Size());
  };
  const auto addBox = [&](Vector2 low, Vector2 high) {
    // Clamping also keeps what is not a number from being read as a place.
    if (!glm::all(glm::lessThanEqual(low, high))) {
      found.boxes.emplace_back();
      return;
    }
    found.boxes.emplace_back(std::pair{Vector2Int(low), Vector2Int(high)});
    found.lowest = glm::min(found.lowest, Vector2Int(low));
    found.highest = glm::max(found.highest, Vector2Int(high));
  };
  // An upright quad's texels across a tile depend on its column alone, and those down on its row:
  // each is worked out once, and gives what working out each tile would.
  const bool isUpright = QuadRules::IsUpright(quad.pixels, quad.texels) &&
                         std::isfinite(toTexels.xAxis.x + toTexels.yAxis.y + toTexels.origin.x + toTexels.origin.y);
  if (!isUpright) {
    for (int y = first.y; y <= last.y; ++y) {
      for (int x = first.x; x <= last.x; ++x) {
        const auto [low, high] = tileTexels({x, y});
        addBox(low, high);
      }
    }
    return;
  }
  thread_local std::vector<std::pair<float, float>> columns;
  columns.clear();
  for (int x = first.x; x <= last.x; ++x) {
    const auto [low, high] = tileTexels({x, first.y});
    columns.push_back({low.x, high.x});
  }
  for (int y = first.y; y <= last.y; ++y) {
    const auto [low, high] = tileTexels({first.x, y});
    for (const auto& [left, right] : columns) addBox({left, low.y}, {right, high.y});
  }
}

}  // namespace

bool TileCoverage::IsClear(const Counts& region, Vector2Int low, Vector2Int high) {
  const int sumsAcross = region.max.x - region.min.x + 2;
  const auto sum = [&](Vector2Int end) {
    return region.sums[static_cast<size_t>(end.y - region.min.y) * sumsAcross + (end.x - region.min.x)];
  };
  const auto isClearWithin = [&](Vector2Int left, Vector2Int right) {
    return static_cast<Sum>(sum(right) - sum({left.x, right.y}) - sum({right.x, left.y}) + sum(left)) == 0;
  };
  if (int64_t{high.x - low.x + 1} * (high.y - low.y + 1) <= kMostTexelsCounted) return isClearWithin(low, high + 1);
  // A box of more texels than the sums count could hold a multiple of 2^8 of them, which would look
  // like none: such a box is asked in strips, two for the box that a tile shows at its own size.
  const int across = static_cast<int>(std::min<int64_t>(high.x - low.x + 1, kMostTexelsCounted));
  const int down = static_cast<int>(std::max<int64_t>(kMostTexelsCounted / across, 1));
  for (int top = low.y; top <= high.y; top += down) {
    const int bottom = std::min(top + down, high.y + 1);
    for (int left = low.x; left <= high.x; left += across) {
      const int right = std::min(left + across, high.x + 1);
      if (!isClearWithin({left, top}, {right, bottom})) return false;
    }
  }
  return true;
}

void TileCoverage::Cover(const Uncovered& uncovered, uint64_t frame) {
  // Whole blocks of texels, so that a quad that moves by a little keeps the same region.
  constexpr int kBlock = 32;
  Coverage* const coverage = uncovered.coverage;
  const Texture& texture = *uncovered.batch->texture;
  const Clip& reach = uncovered.reach;
  // Kept for each thread, which works out one coverage after another.
  thread_local TexelBoxes found;
  FindTexelBoxes(*uncovered.quad, texture, reach, found);
  // At most a tile for each box, in one allocation: the crew's threads share one pool.
  coverage->tiles.reserve(found.boxes.size());
  const auto [first, last] = TilesOf(reach);
  const int across = last.x - first.x + 1;
  // Each tile of the reach in turn, row by row.
  const auto place = [across](size_t box) {
    return PlaceOf(static_cast<int>(box / across), static_cast<int>(box % across));
  };
  if (found.highest.x < 0) {
    for (size_t box = 0; box < found.boxes.size(); ++box) coverage->tiles.push_back(place(box));
    return;
  }

  const Vector2Int regionMin = found.lowest / kBlock * kBlock;
  const Vector2Int regionMax = glm::min((found.highest / kBlock + 1) * kBlock, texture.Size()) - 1;
  uint64_t countsKey = 0;
  const Counts& region = CountsOf(texture, regionMin, regionMax, countsKey, frame);
  coverage->countsKey = countsKey;
  for (size_t box = 0; box < found.boxes.size(); ++box) {
    const auto& texels = found.boxes[box];
    if (texels && IsClear(region, texels->first, texels->second)) continue;
    coverage->tiles.push_back(place(box));
  }
}

const TileCoverage::Counts& TileCoverage::CountsOf(const Texture& texture, Vector2Int min, Vector2Int max,
                                                   uint64_t& key, uint64_t frame) {
  // Most of a texture is counted whole, so that a large quad that slides over the picture's edge, and
  // shows a little more or less of its texture in each frame, finds its counts made.
  const Vector2Int wanted = max - min + 1;
  if (int64_t{wanted.x} * wanted.y * 2 > int64_t{texture.Width()} * texture.Height()) {
    min = {};
    max = texture.Size() - 1;
  }
  key = Mix(kSeed, reinterpret_cast<uintptr_t>(&texture));
  for (const int edge : {min.x, min.y, max.x, max.y}) key = Mix(key, static_cast<uint32_t>(edge));
  Counts* entry = nullptr;
  {
    const std::lock_guard lock(countsTurn);
    entry = &counts[key];
    entry->frame = frame;
  }
  // Quads of one texture often ask for the same counts at once: one thread makes them, and the others
  // wait for them; other counts are made beside them.
  Counts& found = *entry;
  const std::lock_guard made(found.turn);
  const bool isKept =
      found.min == min && found.max == max && found.sums && texture.IsUnchangedSince(found.version, min, max);
  found.version = texture.Version();
  if (isKept) return found;

  found.min = min;
  found.max = max;
  const size_t needed = static_cast<size_t>(max.x - min.x + 2) * (max.y - min.y + 2);
  if (found.held < needed) {
    found.sums = std::make_unique_for_overwrite<Sum[]>(needed);
    found.held = needed;
  }
  Count(texture, min, max, found.sums.get());
  return found;
}

namespace {

using Sum = TileCoverage::Sum;

// The sums of one row of a region, `width` texels from `row`: each is the texels not clear in the row
// up to and including its own, added to the sum above it. They wrap past 2^8, and differences of
// them wrap back. The row is counted sixteen texels at a time, in the compiler's portable vectors,
// which use SSE2 on any x86-64 processor: each vector sums its lanes in four steps and carries its
// last lane into the next.
void CountRow(const Pixel* row, int width, const Sum* above, Sum* sums) {
  constexpr int kLanes = 16;
  using Sums = Sum __attribute__((vector_size(kLanes * sizeof(Sum))));
  using Pixels = Pixel __attribute__((vector_size(kLanes / 4 * sizeof(Pixel))));
  const Sums none{};
  Sums carried{};
  int x = 0;
  for (; x + kLanes <= width; x += kLanes) {
    Pixels quarters[4];
    std::memcpy(quarters, row + x, sizeof quarters);
    // A comparison fills its lane with ones or zeros, which narrowing with saturation keeps as they
    // are: SSE2 narrows sixteen lanes in three instructions, where the shuffles below take more.
#if defined(__SSE2__)
    const __m128i left = _mm_packs_epi32(__m128i(quarters[0] == 0), __m128i(quarters[1] == 0));
    const __m128i right = _mm_packs_epi32(__m128i(quarters[2] == 0), __m128i(quarters[3] == 0));
    Sums inRow = Sums(_mm_packs_epi16(left, right)) + 1;
#else
    // The lowest byte of each lane holds its ones or zeros.
    const auto lowBytes = [](Pixels first, Pixels second) {
      return __builtin_shufflevector(Sums(first == 0), Sums(second == 0), 0, 4, 8, 12, 16, 20, 24, 28, 0, 0, 0, 0, 0, 0,
                                     0, 0);
    };
    Sums inRow = __builtin_shufflevector(lowBytes(quarters[0], quarters[1]), lowBytes(quarters[2], quarters[3]), 0, 1,
                                         2, 3, 4, 5, 6, 7, 16, 17, 18, 19, 20, 21, 22, 23) +
                 1;
#endif
    inRow += __builtin_shufflevector(inRow, none, 16, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14);
    inRow += __builtin_shufflevector(inRow, none, 16, 16, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13);
    inRow += __builtin_shufflevector(inRow, none, 16, 16, 16, 16, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11);
    inRow += __builtin_shufflevector(inRow, none, 16, 16, 16, 16, 16, 16, 16, 16, 0, 1, 2, 3, 4, 5, 6, 7);
    inRow += carried;
    carried = __builtin_shufflevector(inRow, inRow, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15);
    Sums sum;
    std::memcpy(&sum, above + x, sizeof sum);
    sum += inRow;
    std::memcpy(sums + x, &sum, sizeof sum);
  }
  for (Sum inRow = carried[0]; x < width; ++x) {
    inRow += row[x] != 0;
    sums[x] = static_cast<Sum>(above[x] + inRow);
  }
}

}  // namespace

void TileCoverage::Count(const Texture& texture, Vector2Int min, Vector2Int max, Sum* sums) {
  const int width = max.x - min.x + 1;
  const int across = width + 1;
  std::fill_n(sums, across, Sum{0});
  for (int y = min.y; y <= max.y; ++y) {
    const Sum* above = sums + static_cast<size_t>(y - min.y) * across;
    Sum* own = sums + static_cast<size_t>(y - min.y + 1) * across;
    own[0] = 0;
    CountRow(texture.Row(y) + min.x, width, above + 1, own + 1);
  }
}

void TileCoverage::EndFrame(uint64_t frame) {
  std::erase_if(coverages, [frame](const auto& entry) { return entry.second.frame != frame; });
  std::erase_if(counts, [frame](const auto& entry) { return frame - entry.second.frame > kFramesKept; });
}
