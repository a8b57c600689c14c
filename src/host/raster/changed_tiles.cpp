#include "host/raster/changed_tiles.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <optional>
#include <span>
#include <utility>

#include "host/thread_crew.h"

namespace {

using Clip = QuadList::Clip;

constexpr uint64_t kSeed = 0x9e3779b97f4a7c15;
// A sprite that moves every other frame, or back and forth, needs the same counts again soon; one
// that twinkles, where it paints.
constexpr uint64_t kFramesCountsKept = 8;

// Each step can be undone for a known value, so that two different runs of values seldom meet.
uint64_t Mix(uint64_t digest, uint64_t value) {
  digest = (digest ^ value) * 0xff51afd7ed558ccd;
  return digest ^ digest >> 29;
}

uint64_t BatchDigest(const QuadList::Batch& batch) {
  uint64_t digest = Mix(kSeed, batch.texture->Version());
  for (const int edge : {batch.clip.min.x, batch.clip.min.y, batch.clip.max.x, batch.clip.max.y}) {
    digest = Mix(digest, static_cast<uint32_t>(edge));
  }
  return digest;
}

// Where the quad lies and what it shows, but not its colour.
uint64_t PlaceDigest(uint64_t digest, const QuadList::Quad& quad) {
  constexpr size_t kWords = sizeof quad.pixels / sizeof(uint64_t);
  uint64_t words[2 * kWords];
  std::memcpy(words, &quad.pixels, sizeof quad.pixels);
  std::memcpy(words + kWords, &quad.texels, sizeof quad.texels);
  for (const uint64_t word : words) digest = Mix(digest, word);
  // What it covers whole hides what was painted before it, there.
  for (const int edge : {quad.opaque.min.x, quad.opaque.min.y, quad.opaque.max.x, quad.opaque.max.y}) {
    digest = Mix(digest, static_cast<uint32_t>(edge));
  }
  return digest;
}

// The pixels of the clip that the quad may paint, or more.
Clip Reach(const QuadList::Quad& quad, const Clip& clip) {
  const auto [left, right] = std::ranges::minmax(quad.pixels, {}, [](Vector2 point) { return point.x; });
  const auto [top, bottom] = std::ranges::minmax(quad.pixels, {}, [](Vector2 point) { return point.y; });
  if (!std::isfinite(left.x + right.x + top.y + bottom.y)) return clip;
  const auto within = [](float edge, int min, int max) {
    return std::clamp(edge, static_cast<float>(min), static_cast<float>(max));
  };
  const Vector2Int min{std::floor(within(left.x, clip.min.x, clip.max.x)),
                       std::floor(within(top.y, clip.min.y, clip.max.y))};
  const Vector2Int max{std::ceil(within(right.x, clip.min.x, clip.max.x)),
                       std::ceil(within(bottom.y, clip.min.y, clip.max.y))};
  return {min, glm::min(max + 1, clip.max)};
}

// The pixels of the tile in which the quad would paint otherwise in another colour: those that read
// any of the texels it shows there that are not clear.
Clip Tinted(const QuadList& list, size_t order, const Clip& tile) {
  constexpr int kTexelMargin = 2;
  // Beyond this many texels, working out where they are costs more than painting the whole tile.
  constexpr int kMostTexels = 48 * 48;
  const std::vector<QuadList::Batch>& batches = list.Batches();
  const auto batch = std::ranges::upper_bound(batches, order, {}, &QuadList::Batch::firstQuad) - 1;
  const QuadList::Quad& quad = list.Quads()[order];
  const Clip clip{glm::max(batch->clip.min, tile.min), glm::min(batch->clip.max, tile.max)};
  if (clip.IsEmpty()) return {};
  const Clip reach = Reach(quad, clip);
  if (reach.IsEmpty() || !QuadRules::IsParallelogram(quad.pixels) || !QuadRules::IsParallelogram(quad.texels))
    return reach;

  const Corners& pixels = quad.pixels;
  const Corners& texels = quad.texels;
  if (QuadRules::Collapses(pixels)) return reach;
  // Texels that meet in a point, as a plain rectangle's, show that texel all over the quad.
  if (QuadRules::Collapses(texels)) return reach;
  const Affine toTexels = QuadRules::PixelsToTexels(pixels, texels);
  const Texture& texture = *batch->texture;
  const Vector2 lastTexel = texture.Size() - 1;
  const Vector2 min = Vector2(reach.min) + QuadRules::kCentre, max = Vector2(reach.max) - QuadRules::kCentre;
  Vector2 low = toTexels.Point(min), high = low;
  for (const Vector2 corner : {Vector2{max.x, min.y}, Vector2{min.x, max.y}, max}) {
    low = glm::min(low, toTexels.Point(corner));
    high = glm::max(high, toTexels.Point(corner));
  }
  low = glm::clamp(glm::floor(low) - static_cast<float>(kTexelMargin), Vector2{}, lastTexel);
  high = glm::clamp(glm::floor(high) + static_cast<float>(kTexelMargin), Vector2{}, lastTexel);
  if (!glm::all(glm::lessThanEqual(low, high))) return reach;
  const Vector2Int first(low), last(high);
  if ((last.x - first.x + 1) * (last.y - first.y + 1) > kMostTexels) return reach;

  Vector2Int shownMin(std::numeric_limits<int>::max()), shownMax(std::numeric_limits<int>::min());
  for (int y = first.y; y <= last.y; ++y) {
    const Pixel* row = texture.Row(y);
    for (int x = first.x; x <= last.x; ++x) {
      if (row[x] == 0) continue;
      shownMin = glm::min(shownMin, Vector2Int{x, y});
      shownMax = glm::max(shownMax, Vector2Int{x, y});
    }
  }
  if (shownMin.x > shownMax.x) return {};
  // A pixel reads the texels about the point its centre falls on, and rounding may reach one further.
  const Rect around = Rect::FromCorners(Vector2(shownMin - kTexelMargin), Vector2(shownMax + kTexelMargin + 1));
  const Rect area = toTexels.Inverse().Bounds(around);
  const Clip shown{Vector2Int(glm::floor(area.Min())) - 1, Vector2Int(glm::ceil(area.Max())) + 1};
  const Clip within{glm::max(shown.min, reach.min), glm::min(shown.max, reach.max)};
  return within.IsEmpty() ? Clip{} : within;
}

}  // namespace

const std::vector<Clip>& ChangedTiles::Compare(const QuadList& list) {
  const bool isLastKnown = list.Size() == size && background == ToPixel(list.Background());
  if (list.Size() != size) {
    size = list.Size();
    tiles = (size + kSide - 1) / kSide;
  }
  background = ToPixel(list.Background());
  const bool isKept = Digest(list, isLastKnown);

  const size_t tileCount = static_cast<size_t>(tiles.x) * tiles.y;
  const auto wholeTile = [this](size_t tile) {
    const Vector2Int at{static_cast<int>(tile % tiles.x), static_cast<int>(tile / tiles.x)};
    return Clip{at * kSide, glm::min((at + 1) * kSide, size)};
  };
  changes.resize(tileCount);
  std::vector<Clip> parts;
  const auto compare = [&](size_t tile) {
    changes[tile] = wholeTile(tile);
    const std::span<const Layer> now = Layers(tile);
    const std::span<const Layer> before =
        isKept ? std::span<const Layer>(tileLastLayers[tile])
               : std::span(lastLayers).subspan(lastStarts[tile], lastStarts[tile + 1] - lastStarts[tile]);
    const auto firstOther = std::ranges::mismatch(now, before, {}, &Layer::digest, &Layer::digest).in1;
    changed[tile] = firstOther != now.end() || now.size() != before.size();
    same[tile] = changed[tile] ? static_cast<uint32_t>(firstOther - now.begin()) : kUnchanged;
    if (!changed[tile] || now.size() != before.size()) return;
    const size_t from = same[tile];
    const Clip part = ChangedPixels(list, changes[tile], now.subspan(from), before.subspan(from));
    if (part == changes[tile]) return;
    // Boxes of parts of tiles are shown as they are.
    changes[tile] = part;
    changed[tile] = false;
    if (!part.IsEmpty()) parts.push_back(part);
  };
  if (isKept) {
    // Only the tiles laid down again can differ.
    same.assign(tileCount, kUnchanged);
    changed.assign(tileCount, 0);
    for (const uint32_t tile : dirty) compare(tile);
  } else if (lastStarts.size() == starts.size()) {
    same.resize(tileCount);
    changed.resize(tileCount);
    for (size_t tile = 0; tile < tileCount; ++tile) compare(tile);
  } else {
    same.assign(tileCount, 0);
    changed.assign(tileCount, 1);
    for (size_t tile = 0; tile < tileCount; ++tile) changes[tile] = wholeTile(tile);
  }
  Join();
  boxes.insert(boxes.end(), parts.begin(), parts.end());
  // A colour may stay for a frame or two and change again.
  std::erase_if(tints, [this](const auto& entry) { return frame - entry.second.frame > kFramesCountsKept; });
  return boxes;
}

Clip ChangedTiles::ChangedPixels(const QuadList& list, const Clip& tile, std::span<const Layer> now,
                                 std::span<const Layer> before) {
  Clip box{tile.max, tile.min};
  for (size_t layer = 0; layer < now.size(); ++layer) {
    if (now[layer].digest == before[layer].digest) continue;
    if (now[layer].place != before[layer].place) return tile;
    const uint64_t key =
        Mix(Mix(now[layer].place, static_cast<uint32_t>(tile.min.x)), static_cast<uint32_t>(tile.min.y));
    const auto [kept, isNew] = tints.try_emplace(key);
    if (isNew) kept->second.pixels = Tinted(list, now[layer].order, tile);
    kept->second.frame = frame;
    const Clip& part = kept->second.pixels;
    if (part.IsEmpty()) continue;
    box = {glm::min(box.min, part.min), glm::max(box.max, part.max)};
  }
  return box.IsEmpty() ? Clip{} : box;
}

void ChangedTiles::Forget() {
  lastStarts.clear();
  starts.clear();
  lastTouches.clear();
  isByTile = false;
  background.reset();
}

bool ChangedTiles::Digest(const QuadList& list, bool isLastKnown) {
  // Working out this many coverages takes about as long as waking a helper costs: on a screen left
  // alone a few large quads move each frame, and are worked out on the caller's thread alone.
  constexpr int64_t kCoveragesForAHelper = 32;
  // So many large quads that move together go without coverages.
  constexpr size_t kFewestMovedForWhole = 16;
  // Fewer of them do when they reach most of the picture together.
  constexpr size_t kFewestMovedOverThePicture = 4;
  // Quads that stopped together have their coverages worked out a few at a time.
  constexpr size_t kMostStoodAFrame = 64;
  std::swap(touches, lastTouches);
  touches.clear();
  uncovered.clear();
  size_t largeQuads = 0;
  const size_t tileCount = static_cast<size_t>(tiles.x) * tiles.y;
  for (const QuadList::Batch& batch : list.Batches()) {
    const Clip clip{glm::max(batch.clip.min, 0), glm::min(batch.clip.max, size)};
    if (clip.min.x >= clip.max.x || clip.min.y >= clip.max.y) continue;
    const uint64_t batchDigest = BatchDigest(batch);
    for (size_t order = batch.firstQuad; order < batch.firstQuad + batch.quadCount; ++order) {
      const QuadList::Quad& quad = list.Quads()[order];
      const Clip reach = Reach(quad, clip);
      if (reach.min.x >= reach.max.x || reach.min.y >= reach.max.y) continue;
      const uint64_t place = PlaceDigest(batchDigest, quad);
      const Clip opaque{glm::max(quad.opaque.min, clip.min), glm::min(quad.opaque.max, clip.max)};
      // The tiles that the quad hides whole, `hidden.max` excluded; one at the picture's right or
      // bottom edge ends there.
      const Clip hidden{(opaque.min + kSide - 1) / kSide,
                        glm::mix(opaque.max / kSide, tiles, glm::greaterThanEqual(opaque.max, size))};
      Coverage* coverage = CoverageOf(quad, reach, opaque, place);
      largeQuads += coverage != nullptr;
      if (coverage && !std::exchange(coverage->isKnown, true)) {
        uncovered.push_back({coverage, &batch, &quad, reach, touches.size()});
      }
      touches.push_back(
          {reach.min / kSide, (reach.max - 1) / kSide, hidden, coverage, {Mix(place, quad.tint), place, order}});
    }
  }
  // When most of the large quads stand somewhere new, as when the camera moves or a new scene shows,
  // the tiles they reach change anyway: they land on the whole of their reach in this frame, and
  // those that stay where they are have their coverage worked out over the next few.
  // So too when several of them stand somewhere new over most of the picture, as a new scene's
  // pages do: its tiles are painted again whatever the coverages say, and their counts can wait.
  const auto standsNew = [this](const Uncovered& quad) { return quad.coverage->since == frame; };
  const auto moved = static_cast<size_t>(std::ranges::count_if(uncovered, standsNew));
  const auto isMostlyReached = [&] {
    if (moved < kFewestMovedOverThePicture) return false;
    reached.assign(tileCount, 0);
    size_t count = 0;
    for (const Uncovered& quad : uncovered) {
      if (!standsNew(quad)) continue;
      const Touch& touch = touches[quad.touch];
      for (int y = touch.first.y; y <= touch.last.y; ++y) {
        for (int x = touch.first.x; x <= touch.last.x; ++x) {
          count += std::exchange(reached[static_cast<size_t>(y) * tiles.x + x], uint8_t{1}) == 0;
        }
      }
    }
    return count * 3 >= tileCount * 2;
  };
  const bool isWhole = (moved >= kFewestMovedForWhole && moved * 4 > largeQuads * 3) || isMostlyReached();
  size_t stood = 0;
  std::erase_if(uncovered, [&](const Uncovered& quad) {
    if (!isWhole && (standsNew(quad) || ++stood <= kMostStoodAFrame)) return false;
    quad.coverage->isKnown = false;
    touches[quad.touch].coverage = nullptr;
    return true;
  });
  PainterCrew().ForEach(uncovered.size(), static_cast<int64_t>(uncovered.size()), kCoveragesForAHelper,
                        [&](size_t index) { Cover(uncovered[index]); });
  // Quads in one place share a coverage: one that is left unknown in this frame is so for all of them.
  for (Touch& touch : touches) {
    if (touch.coverage && !touch.coverage->isKnown) touch.coverage = nullptr;
  }

  // Where few quads land otherwise than in the last frame, as on a screen left alone, each tile keeps
  // its layers and only the tiles those quads land on, or landed on, are laid down again; where many
  // do, as when the camera moves, all tiles are laid down anew in one go.
  constexpr size_t kMostNewInEvery = 4;
  const bool isComparable = isLastKnown && touches.size() == lastTouches.size() && starts.size() == tileCount + 1;
  size_t newTouches = touches.size();
  if (isComparable) {
    isNew.resize(touches.size());
    newTouches = 0;
    for (size_t index = 0; index < touches.size(); ++index) {
      isNew[index] = !touches[index].IsAsBefore(lastTouches[index]);
      newTouches += isNew[index];
    }
  }
  const bool isKept = isComparable && newTouches * kMostNewInEvery <= touches.size();
  if (isKept) {
    if (!isByTile) LayByTile();
    dirty.clear();
    for (uint32_t index = 0; index < touches.size(); ++index) {
      if (!isNew[index]) continue;
      Unland(lastTouches[index]);
      LandAgain(touches[index], index);
    }
    for (const uint32_t tile : dirty) LayDown(tile);
  } else {
    if (isByTile) {
      // The last frame's layers, in one run.
      lastStarts.assign(1, 0);
      lastLayers.clear();
      for (const std::vector<Layer>& laid : tileLayers) {
        lastLayers.insert(lastLayers.end(), laid.begin(), laid.end());
        lastStarts.push_back(static_cast<uint32_t>(lastLayers.size()));
      }
    } else {
      std::swap(starts, lastStarts);
      std::swap(layers, lastLayers);
    }
    if (!isLastKnown) lastStarts.clear();
    landed.clear();
    starts.assign(tileCount + 1, 0);
    hiders.assign(tileCount, 0);
    for (uint32_t index = 0; index < touches.size(); ++index) Land(touches[index], index);

    // Counts become where each tile's layers start, and the layers are laid down in order.
    for (size_t tile = 0; tile < tileCount; ++tile) starts[tile + 1] += starts[tile];
    layers.resize(starts.back());
    filled.assign(starts.begin(), starts.end() - 1);
    for (uint32_t index = 0; index < touches.size(); ++index) {
      const Touch& touch = touches[index];
      for (uint32_t at = touch.begin; at < touch.end; ++at) {
        const uint32_t tile = landed[at];
        if (index + 1 >= hiders[tile]) layers[filled[tile]++] = touch.layer;
      }
    }
  }
  isByTile = isKept;
  std::erase_if(coverages, [this](const auto& entry) { return entry.second.frame != frame; });
  std::erase_if(counts, [this](const auto& entry) { return frame - entry.second.frame > kFramesCountsKept; });
  ++frame;
  return isKept;
}

namespace {

// Calls `land` with each tile that the touch lands on, across and down.
template <typename Touch, typename Land>
void EachTile(const Touch& touch, int rowShift, Land land) {
  const Vector2Int first = touch.first, last = touch.last;
  if (touch.coverage) {
    for (const uint32_t at : touch.coverage->tiles) {
      land(first.x + static_cast<int>(at & ((1u << rowShift) - 1)), first.y + static_cast<int>(at >> rowShift));
    }
  } else {
    for (int y = first.y; y <= last.y; ++y) {
      for (int x = first.x; x <= last.x; ++x) land(x, y);
    }
  }
}

}  // namespace

// The layers laid down in one run become each tile's own, and each tile learns which touches of the
// last frame land on it, in order.
void ChangedTiles::LayByTile() {
  const size_t tileCount = starts.size() - 1;
  tileLayers.resize(tileCount);
  tileLastLayers.resize(tileCount);
  touching.resize(tileCount);
  arriving.resize(tileCount);
  isDirty.assign(tileCount, 0);
  for (size_t tile = 0; tile < tileCount; ++tile) {
    tileLayers[tile].assign(layers.begin() + starts[tile], layers.begin() + starts[tile + 1]);
    touching[tile].clear();
    arriving[tile].clear();
  }
  for (uint32_t index = 0; index < lastTouches.size(); ++index) {
    const Touch& touch = lastTouches[index];
    for (uint32_t at = touch.begin; at < touch.end; ++at) touching[landed[at]].push_back(index);
  }
}

// The touch arrives on each tile it lands on, which is laid down again.
void ChangedTiles::LandAgain(const Touch& touch, uint32_t index) {
  EachTile(touch, kRowShift, [&](int x, int y) {
    const uint32_t tile = static_cast<uint32_t>(y * tiles.x + x);
    arriving[tile].push_back(index);
    if (!std::exchange(isDirty[tile], uint8_t{1})) dirty.push_back(tile);
  });
}

// Each tile the touch of the last frame landed on is laid down again without it.
void ChangedTiles::Unland(const Touch& touch) {
  EachTile(touch, kRowShift, [&](int x, int y) {
    const uint32_t tile = static_cast<uint32_t>(y * tiles.x + x);
    if (!std::exchange(isDirty[tile], uint8_t{1})) dirty.push_back(tile);
  });
}

// The touches as before that landed on the tile stay, those not as before that land on it join them
// in order, and its layers start at the last that hides it. Its layers before are kept aside.
void ChangedTiles::LayDown(uint32_t tile) {
  isDirty[tile] = 0;
  std::vector<uint32_t>& kept = touching[tile];
  std::vector<uint32_t>& coming = arriving[tile];
  merged.clear();
  auto next = coming.begin();
  for (const uint32_t index : kept) {
    if (isNew[index]) continue;
    for (; next != coming.end() && *next < index; ++next) merged.push_back(*next);
    merged.push_back(index);
  }
  merged.insert(merged.end(), next, coming.end());
  coming.clear();
  std::swap(kept, merged);

  const Vector2Int at{static_cast<int>(tile) % tiles.x, static_cast<int>(tile) / tiles.x};
  const auto hides = [&](uint32_t index) {
    const Clip& hidden = touches[index].hidden;
    return at.x >= hidden.min.x && at.x < hidden.max.x && at.y >= hidden.min.y && at.y < hidden.max.y;
  };
  const auto hider = std::find_if(kept.rbegin(), kept.rend(), hides);
  hiders[tile] = hider == kept.rend() ? 0 : *hider + 1;
  std::swap(tileLayers[tile], tileLastLayers[tile]);
  std::vector<Layer>& laid = tileLayers[tile];
  laid.clear();
  for (auto index = hider == kept.rend() ? kept.begin() : std::prev(hider.base()); index != kept.end(); ++index) {
    laid.push_back(touches[*index].layer);
  }
}

// Counts the touch in each tile it lands on, unless a later one hides the tile.
void ChangedTiles::Land(Touch& touch, uint32_t index) {
  const Vector2Int first = touch.first, last = touch.last;
  touch.begin = static_cast<uint32_t>(landed.size());
  touch.end = touch.begin + static_cast<uint32_t>(touch.coverage ? touch.coverage->tiles.size()
                                                                 : static_cast<size_t>(last.x - first.x + 1) *
                                                                       (last.y - first.y + 1));
  landed.resize(touch.end);
  uint32_t* next = landed.data() + touch.begin;
  // Most quads hide no tile whole, and their tiles are only counted.
  const Clip& hidden = touch.hidden;
  const bool hides = !hidden.IsEmpty();
  const auto land = [&](int x, int y) {
    const size_t tile = static_cast<size_t>(y) * tiles.x + x;
    if (hides && x >= hidden.min.x && x < hidden.max.x && y >= hidden.min.y && y < hidden.max.y) {
      starts[tile + 1] = 1;
      hiders[tile] = index + 1;
    } else {
      ++starts[tile + 1];
    }
    *next++ = static_cast<uint32_t>(tile);
  };
  EachTile(touch, kRowShift, land);
}

// Null when the quad is too small to be worth it, when its texels do not lie on it in one piece, or
// when its opaque part reaches into every column and row of tiles of its reach, and so into every
// tile, which it then paints in all, as a button's middle does.
ChangedTiles::Coverage* ChangedTiles::CoverageOf(const QuadList::Quad& quad, const Clip& reach, const Clip& opaque,
                                                 uint64_t key) {
  constexpr int kFewestTiles = 24;
  const Vector2Int first = reach.min / kSide, last = (reach.max - 1) / kSide;
  if ((last.x - first.x + 1) * (last.y - first.y + 1) < kFewestTiles) return nullptr;
  if (!QuadRules::IsParallelogram(quad.pixels) || !QuadRules::IsParallelogram(quad.texels)) return nullptr;
  if (!opaque.IsEmpty() && glm::all(glm::lessThan(opaque.min, (first + 1) * kSide)) &&
      glm::all(glm::greaterThan(opaque.max, last * kSide))) {
    return nullptr;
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

// Works out which tiles of its reach the quad paints something in.
void ChangedTiles::Cover(const Uncovered& uncovered) {
  // Filtering reads a texel beyond the one a pixel falls on, and rounding may reach one further.
  constexpr int kTexelMargin = 2;
  Coverage* const coverage = uncovered.coverage;
  const QuadList::Batch* const batch = uncovered.batch;
  const QuadList::Quad* const quad = uncovered.quad;
  const Clip& reach = uncovered.reach;
  const Vector2Int first = reach.min / kSide, last = (reach.max - 1) / kSide;
  const Corners& pixels = quad->pixels;
  const Corners& texels = quad->texels;
  const Affine toTexels = QuadRules::PixelsToTexels(pixels, texels);
  const Texture& texture = *batch->texture;
  const Vector2 lastTexel = texture.Size() - 1;
  const Vector2 margin(kTexelMargin);
  // The texels that each tile may show, both corners included, or none for a tile that must be painted.
  // Kept for each thread, which works out one coverage after another.
  thread_local std::vector<std::optional<std::pair<Vector2Int, Vector2Int>>> boxes;
  thread_local std::vector<std::pair<float, float>> columns;
  boxes.clear();
  Vector2Int lowest = texture.Size(), highest{-1, -1};
  const auto texelsOf = [&](Vector2 min, Vector2 max) {
    Vector2 low = toTexels.Point(min), high = low;
    for (const Vector2 corner : {Vector2{max.x, min.y}, Vector2{min.x, max.y}, max}) {
      low = glm::min(low, toTexels.Point(corner));
      high = glm::max(high, toTexels.Point(corner));
    }
    // A pixel beyond the texture shows its edge, and the filter reads the texel next to that.
    low = glm::clamp(glm::floor(low) - margin, Vector2{}, glm::max(lastTexel - 1.0f, 0.0f));
    high = glm::clamp(glm::floor(high) + margin, glm::min(lastTexel, 1.0f), lastTexel);
    return std::pair{low, high};
  };
  // The centres of the tile's first and last pixels within the reach.
  const auto tileMin = [&](Vector2Int tile) { return Vector2(glm::max(tile * kSide, reach.min)) + QuadRules::kCentre; };
  const auto tileMax = [&](Vector2Int tile) {
    return Vector2(glm::min((tile + 1) * kSide, reach.max)) - QuadRules::kCentre;
  };
  const auto addBox = [&](Vector2 low, Vector2 high) {
    // Clamping also keeps what is not a number from being read as a place.
    if (!glm::all(glm::lessThanEqual(low, high))) {
      boxes.emplace_back();
      return;
    }
    boxes.emplace_back(std::pair{Vector2Int(low), Vector2Int(high)});
    lowest = glm::min(lowest, Vector2Int(low));
    highest = glm::max(highest, Vector2Int(high));
  };
  // An upright quad's texels across a tile depend on its column alone, and those down on its row:
  // each is worked out once, and gives what working out each tile would.
  const bool isUpright = QuadRules::IsUpright(pixels, texels) &&
                         std::isfinite(toTexels.xAxis.x + toTexels.yAxis.y + toTexels.origin.x + toTexels.origin.y);
  if (isUpright) {
    columns.clear();
    for (int x = first.x; x <= last.x; ++x) {
      const Vector2Int tile{x, first.y};
      const auto [low, high] = texelsOf(tileMin(tile), tileMax(tile));
      columns.push_back({low.x, high.x});
    }
    for (int y = first.y; y <= last.y; ++y) {
      const Vector2Int tile{first.x, y};
      const auto [low, high] = texelsOf(tileMin(tile), tileMax(tile));
      for (const auto& [left, right] : columns) addBox({left, low.y}, {right, high.y});
    }
  } else {
    for (int y = first.y; y <= last.y; ++y) {
      for (int x = first.x; x <= last.x; ++x) {
        const auto [low, high] = texelsOf(tileMin({x, y}), tileMax({x, y}));
        addBox(low, high);
      }
    }
  }
  const int across = last.x - first.x + 1;
  // Each tile of the reach in turn, row by row.
  const auto place = [across](size_t box) {
    return static_cast<uint32_t>(box / across) << kRowShift | static_cast<uint32_t>(box % across);
  };
  if (highest.x < 0) {
    for (size_t box = 0; box < boxes.size(); ++box) coverage->tiles.push_back(place(box));
    return;
  }

  // Whole blocks of texels, so that a quad that moves by a little keeps the same region.
  constexpr int kBlock = 32;
  const Vector2Int regionMin = lowest / kBlock * kBlock;
  const Vector2Int regionMax = glm::min((highest / kBlock + 1) * kBlock, texture.Size()) - 1;
  uint64_t countsKey = 0;
  const Counts& region = CountsOf(texture, regionMin, regionMax, countsKey);
  coverage->countsKey = countsKey;
  const int sumsAcross = region.max.x - region.min.x + 2;
  const auto sum = [&](Vector2Int end) {
    return region.sums[static_cast<size_t>(end.y - region.min.y) * sumsAcross + (end.x - region.min.x)];
  };
  const auto isClear = [&](Vector2Int low, Vector2Int high) {
    const auto isClearWithin = [&](Vector2Int left, Vector2Int right) {
      return static_cast<Sum>(sum(right) - sum({left.x, right.y}) - sum({right.x, left.y}) + sum(left)) == 0;
    };
    if (int64_t{high.x - low.x + 1} * (high.y - low.y + 1) <= kMostTexelsCounted) return isClearWithin(low, high + 1);
    // A box of more texels than the sums count could hold a multiple of 2^16 of them, which would
    // look like none: such a box is asked in strips.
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
  };
  for (size_t box = 0; box < boxes.size(); ++box) {
    if (boxes[box] && isClear(boxes[box]->first, boxes[box]->second)) continue;
    coverage->tiles.push_back(place(box));
  }
}

const ChangedTiles::Counts& ChangedTiles::CountsOf(const Texture& texture, Vector2Int min, Vector2Int max,
                                                   uint64_t& key) {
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
      found.min == min && found.max == max && !found.sums.empty() && texture.IsUnchangedSince(found.version, min, max);
  found.version = texture.Version();
  if (isKept) return found;

  found.min = min;
  found.max = max;
  const int across = max.x - min.x + 2, down = max.y - min.y + 2;
  found.sums.assign(static_cast<size_t>(across) * down, 0);
  for (int y = min.y; y <= max.y; ++y) {
    const Pixel* row = texture.Row(y);
    Sum* above = found.sums.data() + static_cast<size_t>(y - min.y) * across;
    Sum* sums = above + across;
    // Sums wrap past 2^16, and differences of them wrap back.
    Sum inRow = 0;
    for (int x = min.x; x <= max.x; ++x) {
      inRow += row[x] != 0;
      sums[x - min.x + 1] = static_cast<Sum>(above[x - min.x + 1] + inRow);
    }
  }
  return found;
}

// Runs of changed tiles in a row become boxes, and a box grows downwards while the row below has a
// run of just the same tiles.
void ChangedTiles::Join() {
  boxes.clear();
  std::vector<size_t> open, stillOpen;
  for (int y = 0; y < tiles.y; ++y) {
    const auto isChanged = [&](int x) { return changed[static_cast<size_t>(y) * tiles.x + x]; };
    const int bottom = std::min((y + 1) * kSide, size.y);
    stillOpen.clear();
    for (int x = 0; x < tiles.x; ++x) {
      if (!isChanged(x)) continue;
      const int first = x;
      while (x + 1 < tiles.x && isChanged(x + 1)) ++x;
      const int left = first * kSide, right = std::min((x + 1) * kSide, size.x);
      const auto above =
          std::ranges::find_if(open, [&](size_t box) { return boxes[box].min.x == left && boxes[box].max.x == right; });
      if (above != open.end()) {
        boxes[*above].max.y = bottom;
        stillOpen.push_back(*above);
      } else {
        stillOpen.push_back(boxes.size());
        boxes.push_back({{left, y * kSide}, {right, bottom}});
      }
    }
    std::swap(open, stillOpen);
  }
}

const std::vector<Clip>& Repainter::Repaint(Texture& picture, const QuadList& list) {
  const std::vector<Clip>& changes = tiles.Compare(list);
  const Vector2Int count = tiles.Tiles();
  if (underlay.Size() != picture.Size()) {
    underlay = Texture(picture.Size());
    // Every tile then changes from its lowest layer, and the underlay is filled anew.
    underlaid.assign(static_cast<size_t>(count.x) * count.y, 0);
  }
  beneath.clear();
  above.clear();
  copies.clear();
  const size_t quads = list.Quads().size();
  for (int y = 0; y < count.y; ++y) {
    for (int x = 0; x < count.x; ++x) {
      const size_t tile = static_cast<size_t>(y) * count.x + x;
      const uint32_t same = tiles.SameLayers(tile);
      if (same == ChangedTiles::kUnchanged) continue;
      const Clip clip{Vector2Int{x, y} * ChangedTiles::kSide,
                      glm::min(Vector2Int{x + 1, y + 1} * ChangedTiles::kSide, picture.Size())};
      // Beyond the pixels that changed, the picture is right as it is.
      const Clip& changed = tiles.Changed(tile);
      const std::span<const ChangedTiles::Layer> layers = tiles.Layers(tile);
      const auto orderOf = [&](uint32_t layer) { return layer < layers.size() ? layers[layer].order : quads; };
      uint32_t& kept = underlaid[tile];
      if (same == 0) {
        kept = 0;
        // What lies beneath a quad that hides the tile whole is not painted.
        Add(above, changed, tiles.IsHidden(tile) ? layers.front().order : 0, quads);
        continue;
      }
      // Layers that stayed below the lowest change since the underlay was painted are there still, and
      // the underlay rises to the lowest change; a change beneath it starts it again.
      const uint32_t from = kept <= same ? kept : 0;
      if (from < same) Add(beneath, clip, from == 0 ? 0 : orderOf(from), orderOf(same));
      kept = same;
      Add(copies, changed, 0, 0);
      if (same < layers.size()) Add(above, changed, orderOf(same), quads);
    }
  }
  PaintInto(underlay, list, beneath);
  copyBoxes.clear();
  for (const PaintArea& copy : copies) copyBoxes.push_back(copy.clip);
  CopyBoxes(underlay, picture, copyBoxes);
  PaintInto(picture, list, above);
  return changes;
}

// Tiles side by side in a row that paint the same quads become one area.
void Repainter::Add(std::vector<PaintArea>& areas, const Clip& clip, size_t first, size_t end) {
  if (clip.IsEmpty()) return;
  if (!areas.empty()) {
    PaintArea& last = areas.back();
    if (last.first == first && last.end == end && last.clip.max.x == clip.min.x && last.clip.min.y == clip.min.y &&
        last.clip.max.y == clip.max.y) {
      last.clip.max.x = clip.max.x;
      return;
    }
  }
  areas.push_back({clip, first, end});
}
