#include "host/raster/changed_tiles.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>
#include <utility>

#include "host/raster/painter.h"
#include "host/raster/quad.h"
#include "host/thread_crew.h"

namespace {

using Clip = QuadList::Clip;
using TileDigests::kSeed;
using TileDigests::Mix;

uint64_t BatchDigest(const QuadList::Batch& batch) {
  uint64_t digest = Mix(kSeed, reinterpret_cast<uintptr_t>(batch.texture.get()));
  for (const int edge : {batch.clip.min.x, batch.clip.min.y, batch.clip.max.x, batch.clip.max.y}) {
    digest = Mix(digest, static_cast<uint32_t>(edge));
  }
  return digest;
}

// Whether the texels about the quad's corners may have been written since the texture had the version.
// An atlas page that takes another sprite elsewhere leaves the quads of the others as they were.
bool ShowsWritten(const QuadList::Quad& quad, const Texture& texture, uint64_t since) {
  if (texture.Version() == since) return false;
  // Its pixels' centres fall within its corners, in texels as in pixels.
  const auto [left, right] = std::ranges::minmax(quad.texels, {}, [](Vector2 point) { return point.x; });
  const auto [top, bottom] = std::ranges::minmax(quad.texels, {}, [](Vector2 point) { return point.y; });
  const auto [low, high] = QuadRules::TexelsRead({}, {left.x, top.y}, {right.x, bottom.y}, texture.Size());
  if (!glm::all(glm::lessThanEqual(low, high))) return true;
  return !texture.IsUnchangedSince(since, Vector2Int(low), Vector2Int(high));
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

// The pixels of the clip that the quad may paint: those that the painter finds it covers.
Clip Reach(const QuadList::Quad& quad, const Clip& clip) {
  const Corners& pixels = quad.pixels;
  // A quad that lies nowhere may lie anywhere.
  if (!std::ranges::all_of(pixels, [](Vector2 point) { return std::isfinite(point.x + point.y); })) return clip;
  return QuadRules::PixelsWithin(pixels, clip);
}

// The pixels of the tile in which the quad would paint otherwise in another colour: those that read
// any of the texels it shows there that are not clear.
// The batch that holds the quad of this order.
const QuadList::Batch& BatchOf(const QuadList& list, size_t order) {
  return *(std::ranges::upper_bound(list.Batches(), order, {}, &QuadList::Batch::firstQuad) - 1);
}

Clip Tinted(const QuadList& list, size_t order, const Clip& tile) {
  using QuadRules::kTexelMargin;
  // Beyond this many texels, working out where they are costs more than painting the whole tile.
  constexpr int kMostTexels = 48 * 48;
  const QuadList::Batch& batch = BatchOf(list, order);
  const QuadList::Quad& quad = list.Quads()[order];
  const Clip clip = Intersection(batch.clip, tile);
  if (clip.IsEmpty()) return {};
  const Clip reach = Reach(quad, clip);
  if (reach.IsEmpty() || !QuadRules::IsOnePiece(quad.pixels, quad.texels)) return reach;

  const Corners& pixels = quad.pixels;
  const Corners& texels = quad.texels;
  if (QuadRules::Collapses(pixels)) return reach;
  // Texels that meet in a point, as a plain rectangle's, show that texel all over the quad.
  if (QuadRules::Collapses(texels)) return reach;
  const Affine toTexels = QuadRules::PixelsToTexels(pixels, texels);
  const Texture& texture = *batch.texture;
  const auto [low, high] = QuadRules::TexelsRead(toTexels, Vector2(reach.min) + QuadRules::kCentre,
                                                 Vector2(reach.max) - QuadRules::kCentre, texture.Size());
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
  const Clip within = Intersection(shown, reach);
  return within.IsEmpty() ? Clip{} : within;
}

// Calls `land` with each tile that the touch lands on, across and down.
template <typename Touching, typename Land>
void EachTile(const Touching& touch, Land land) {
  const Vector2Int first = touch.first, last = touch.last;
  if (touch.coverage) {
    for (const uint32_t at : touch.coverage->tiles) {
      const Vector2Int tile = TileCoverage::TileAt(first, at);
      land(tile.x, tile.y);
    }
  } else {
    for (int y = first.y; y <= last.y; ++y) {
      for (int x = first.x; x <= last.x; ++x) land(x, y);
    }
  }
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
  changes.resize(tileCount);
  std::vector<Clip> parts;
  if (isKept) {
    // Only the tiles laid down again can differ, and their layers before lie beside their new ones.
    same.assign(tileCount, kUnchanged);
    changed.assign(tileCount, 0);
    for (const uint32_t tile : dirty) CompareTile(list, tile, layers, parts);
  } else if (isLastKnown && lastStacks.size() == tileCount) {
    same.resize(tileCount);
    changed.resize(tileCount);
    for (size_t tile = 0; tile < tileCount; ++tile) CompareTile(list, tile, lastLayers, parts);
  } else {
    same.assign(tileCount, 0);
    changed.assign(tileCount, 1);
    for (size_t tile = 0; tile < tileCount; ++tile) changes[tile] = PixelsOf(tile);
  }
  Join();
  boxes.insert(boxes.end(), parts.begin(), parts.end());
  // A colour may stay for a frame or two and change again.
  std::erase_if(tints, [this](const auto& entry) { return frame - entry.second.frame > TileCoverage::kFramesKept; });
  return boxes;
}

// Compares the tile's layers with those of the last frame. Where only colours changed, the pixels
// around what they show go in `parts`, and the tile is not shown whole.
void ChangedTiles::CompareTile(const QuadList& list, size_t tile, const std::vector<Layer>& laidBefore,
                               std::vector<Clip>& parts) {
  changes[tile] = PixelsOf(tile);
  const std::span<const Layer> now = Layers(tile);
  const std::span<const Layer> before = std::span(laidBefore).subspan(lastStacks[tile].begin, lastStacks[tile].count);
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
    // A quad that comes back to where it stood keeps its place, though its texels may have been
    // written while it was away.
    const Texture& texture = *BatchOf(list, now[layer].order).texture;
    if (isNew || ShowsWritten(list.Quads()[now[layer].order], texture, kept->second.version)) {
      kept->second.pixels = Tinted(list, now[layer].order, tile);
      kept->second.version = texture.Version();
    }
    kept->second.frame = frame;
    const Clip& part = kept->second.pixels;
    if (part.IsEmpty()) continue;
    box = {glm::min(box.min, part.min), glm::max(box.max, part.max)};
  }
  return box.IsEmpty() ? Clip{} : box;
}

void ChangedTiles::Forget() {
  lastWrittenAt.clear();
  stacks.clear();
  lastStacks.clear();
  lastTouches.clear();
  knowsTouching = false;
  background.reset();
}

bool ChangedTiles::Digest(const QuadList& list, bool isLastKnown) {
  // Where few quads land otherwise than in the last frame, as on a screen left alone, each tile keeps
  // its layers and only the tiles those quads land on, or landed on, are laid down again; where many
  // do, as when the camera moves, all tiles are laid down anew in one go.
  constexpr size_t kMostNewInEvery = 4;
  std::swap(touches, lastTouches);
  MakeTouches(list);
  WorkOutCoverages();

  const size_t tileCount = static_cast<size_t>(tiles.x) * tiles.y;
  const bool isComparable = isLastKnown && touches.size() == lastTouches.size() && stacks.size() == tileCount;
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
    LayDownAgain();
  } else {
    LayDownAll();
  }
  knowsTouching = isKept;
  coverage.EndFrame(frame);
  ++frame;
  return isKept;
}

// Each quad's touch: where it reaches, what it hides and paints, and its coverage if it has one.
void ChangedTiles::MakeTouches(const QuadList& list) {
  touches.clear();
  uncovered.clear();
  std::swap(shownVersions, lastShownVersions);
  shownVersions.clear();
  for (const QuadList::Batch& batch : list.Batches()) {
    const Clip clip = Intersection(batch.clip, {{0, 0}, size});
    if (clip.IsEmpty()) continue;
    const uint64_t batchDigest = BatchDigest(batch);
    const Texture& texture = *batch.texture;
    // A texture the last frame did not show has no quad here that was there then.
    const auto shownBefore = lastShownVersions.find(&texture);
    const bool mayBeWritten = shownBefore != lastShownVersions.end() && shownBefore->second != texture.Version();
    shownVersions.try_emplace(&texture, texture.Version());
    for (size_t order = batch.firstQuad; order < batch.firstQuad + batch.quadCount; ++order) {
      const QuadList::Quad& quad = list.Quads()[order];
      const Clip reach = Reach(quad, clip);
      if (reach.IsEmpty()) continue;
      const uint64_t givenPlace = PlaceDigest(batchDigest, quad);
      const uint64_t writtenAt = mayBeWritten && ShowsWritten(quad, texture, shownBefore->second)
                                     ? texture.Version()
                                     : WrittenBefore(givenPlace, touches.size());
      const uint64_t place = writtenAt == 0 ? givenPlace : Mix(givenPlace, writtenAt);
      const Clip opaque = Intersection(quad.opaque, clip);
      // The tiles that the quad hides whole, `hidden.max` excluded; one at the picture's right or
      // bottom edge ends there.
      const Clip hidden = CellsCoveredWhole<kSide, kSide>(opaque, {{0, 0}, size});
      TileCoverage::Coverage* found = coverage.Find(quad, reach, opaque, place, frame);
      if (found && !std::exchange(found->isKnown, true)) {
        uncovered.push_back({found, &batch, &quad, reach, touches.size()});
      }
      const auto [first, last] = TileCoverage::TilesOf(reach);
      touches.push_back({first, last, hidden, found, {Mix(place, quad.tint), place, order}});
      touches.back().givenPlace = givenPlace;
      touches.back().writtenAt = writtenAt;
    }
  }
  lastWrittenAt.clear();
  for (const Touch& touch : touches) {
    if (touch.writtenAt != 0) lastWrittenAt.try_emplace(touch.givenPlace, touch.writtenAt);
  }
}

uint64_t ChangedTiles::WrittenBefore(uint64_t givenPlace, size_t index) const {
  if (lastWrittenAt.empty()) return 0;
  // Mostly the quad is where it was in the list.
  if (index < lastTouches.size() && lastTouches[index].givenPlace == givenPlace) return lastTouches[index].writtenAt;
  const auto found = lastWrittenAt.find(givenPlace);
  return found == lastWrittenAt.end() ? 0 : found->second;
}

// Works out the coverages that are not known yet, or leaves them for later frames.
void ChangedTiles::WorkOutCoverages() {
  // So many large quads that move together go without coverages.
  constexpr size_t kFewestMovedForWhole = 16;
  // Quads that stopped together have their coverages worked out a few at a time.
  constexpr size_t kMostStoodAFrame = 64;
  const auto standsNew = [this](const TileCoverage::Uncovered& quad) { return quad.coverage->since == frame; };
  const auto largeQuads =
      static_cast<size_t>(std::ranges::count_if(touches, [](const Touch& touch) { return touch.coverage != nullptr; }));
  // When most of the large quads stand somewhere new, as when the camera moves or a new scene shows,
  // the tiles they reach change anyway: they land on the whole of their reach in this frame, and
  // those that stay where they are have their coverage worked out over the next few.
  const auto moved = static_cast<size_t>(std::ranges::count_if(uncovered, standsNew));
  const bool isWhole = (moved >= kFewestMovedForWhole && moved * 4 > largeQuads * 3) || IsMostlyReached(moved);
  size_t stood = 0;
  std::erase_if(uncovered, [&](const TileCoverage::Uncovered& quad) {
    if (!isWhole && (standsNew(quad) || ++stood <= kMostStoodAFrame)) return false;
    quad.coverage->isKnown = false;
    touches[quad.touch].coverage = nullptr;
    return true;
  });
  PainterCrew().ForEach(uncovered.size(), static_cast<int64_t>(uncovered.size()), ThreadCrew::kCoveragesGrain,
                        [&](size_t index) { coverage.Cover(uncovered[index], frame); });
  // Quads in one place share a coverage: one that is left unknown in this frame is so for all of them.
  for (Touch& touch : touches) {
    if (touch.coverage && !touch.coverage->isKnown) touch.coverage = nullptr;
  }
}

// Whether several large quads stand somewhere new over most of the picture, as a new scene's pages
// do: its tiles are painted again whatever the coverages say, and their counts can wait.
bool ChangedTiles::IsMostlyReached(size_t moved) {
  constexpr size_t kFewestMovedOverThePicture = 4;
  if (moved < kFewestMovedOverThePicture) return false;
  const size_t tileCount = static_cast<size_t>(tiles.x) * tiles.y;
  reached.assign(tileCount, 0);
  size_t count = 0;
  for (const TileCoverage::Uncovered& quad : uncovered) {
    if (quad.coverage->since != frame) continue;
    const Touch& touch = touches[quad.touch];
    for (int y = touch.first.y; y <= touch.last.y; ++y) {
      for (int x = touch.first.x; x <= touch.last.x; ++x) {
        count += std::exchange(reached[static_cast<size_t>(y) * tiles.x + x], uint8_t{1}) == 0;
      }
    }
  }
  return count * 3 >= tileCount * 2;
}

// Only the tiles that touches not as before land on, or landed on, are laid down again.
void ChangedTiles::LayDownAgain() {
  if (!knowsTouching) LearnWhatTouchesEachTile();
  // Once more layers are left behind than are in use, those in use are gathered: a still screen
  // gathers as seldom as its tiles change.
  if (layers.size() - layersInUse > layersInUse) Gather();
  dirty.clear();
  for (uint32_t index = 0; index < touches.size(); ++index) {
    if (!isNew[index]) continue;
    Unland(lastTouches[index]);
    LandAgain(touches[index], index);
  }
  for (const uint32_t tile : dirty) LayDown(tile);
}

// Every tile is laid down anew, and what it held becomes its layers before. Each tile counts its layers
// first, so that they can lie side by side, tile after tile, and be compared one tile after another.
void ChangedTiles::LayDownAll() {
  const size_t tileCount = static_cast<size_t>(tiles.x) * tiles.y;
  std::swap(layers, lastLayers);
  std::swap(stacks, lastStacks);
  stacks.assign(tileCount, {});
  landed.clear();
  hiders.assign(tileCount, 0);
  for (uint32_t index = 0; index < touches.size(); ++index) Land(touches[index], index);
  // A touch is a layer of each tile it lands on, unless a later touch hides the tile.
  const auto eachLayer = [this](auto lay) {
    for (uint32_t index = 0; index < touches.size(); ++index) {
      const Touch& touch = touches[index];
      for (uint32_t at = touch.begin; at < touch.end; ++at) {
        const uint32_t tile = landed[at];
        if (index + 1 >= hiders[tile]) lay(stacks[tile], touch.layer);
      }
    }
  };
  eachLayer([](Stack& stack, const Layer&) { ++stack.count; });
  uint32_t begin = 0;
  for (Stack& stack : stacks) {
    stack.begin = begin;
    begin += std::exchange(stack.count, 0);
  }
  layers.resize(begin);
  eachLayer([this](Stack& stack, const Layer& layer) { layers[stack.begin + stack.count++] = layer; });
  layersInUse = layers.size();
}

// Lays the layers in use side by side again, tile after tile.
void ChangedTiles::Gather() {
  lastLayers.clear();
  for (Stack& stack : stacks) {
    const auto from = layers.begin() + stack.begin;
    stack.begin = static_cast<uint32_t>(lastLayers.size());
    lastLayers.insert(lastLayers.end(), from, from + stack.count);
  }
  std::swap(layers, lastLayers);
}

// Each tile learns which touches of the last frame, laid down all at once, land on it, in order.
void ChangedTiles::LearnWhatTouchesEachTile() {
  const size_t tileCount = stacks.size();
  lastStacks.resize(tileCount);
  touching.resize(tileCount);
  arriving.resize(tileCount);
  isDirty.assign(tileCount, 0);
  for (size_t tile = 0; tile < tileCount; ++tile) {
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
  EachTile(touch, [&](int x, int y) {
    const uint32_t tile = static_cast<uint32_t>(y * tiles.x + x);
    arriving[tile].push_back(index);
    if (!std::exchange(isDirty[tile], uint8_t{1})) dirty.push_back(tile);
  });
}

// Each tile the touch of the last frame landed on is laid down again without it.
void ChangedTiles::Unland(const Touch& touch) {
  EachTile(touch, [&](int x, int y) {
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

  const Vector2Int at = TileAt(tile);
  const auto hides = [&](uint32_t index) { return touches[index].hidden.Contains(at); };
  const auto hider = std::find_if(kept.rbegin(), kept.rend(), hides);
  hiders[tile] = hider == kept.rend() ? 0 : *hider + 1;
  const auto lowest = hider == kept.rend() ? kept.begin() : std::prev(hider.base());
  Stack& stack = stacks[tile];
  lastStacks[tile] = stack;
  layersInUse -= stack.count;
  stack = {static_cast<uint32_t>(layers.size()), static_cast<uint32_t>(kept.end() - lowest)};
  layersInUse += stack.count;
  for (auto index = lowest; index != kept.end(); ++index) layers.push_back(touches[*index].layer);
}

// Lands the touch on each tile it reaches; a tile it hides whole starts its layers at it.
void ChangedTiles::Land(Touch& touch, uint32_t index) {
  const Vector2Int first = touch.first, last = touch.last;
  touch.begin = static_cast<uint32_t>(landed.size());
  touch.end = touch.begin + static_cast<uint32_t>(touch.coverage ? touch.coverage->tiles.size()
                                                                 : static_cast<size_t>(last.x - first.x + 1) *
                                                                       (last.y - first.y + 1));
  landed.resize(touch.end);
  uint32_t* next = landed.data() + touch.begin;
  // Most quads hide no tile whole.
  const Clip& hidden = touch.hidden;
  const bool hides = !hidden.IsEmpty();
  const auto land = [&](int x, int y) {
    const size_t tile = static_cast<size_t>(y) * tiles.x + x;
    if (hides && hidden.Contains({x, y})) hiders[tile] = index + 1;
    *next++ = static_cast<uint32_t>(tile);
  };
  EachTile(touch, land);
}

// Runs of changed tiles in a row become boxes, and a box grows downwards while the row below has a
// run of just the same tiles.
void ChangedTiles::Join() {
  boxes.clear();
  std::vector<size_t> open, stillOpen;
  for (int y = 0; y < tiles.y; ++y) {
    const size_t row = static_cast<size_t>(y) * tiles.x;
    const auto isChanged = [&](int x) { return changed[row + x]; };
    stillOpen.clear();
    for (int x = 0; x < tiles.x; ++x) {
      if (!isChanged(x)) continue;
      const int first = x;
      while (x + 1 < tiles.x && isChanged(x + 1)) ++x;
      const Clip run{PixelsOf(row + first).min, PixelsOf(row + x).max};
      const auto above = std::ranges::find_if(
          open, [&](size_t box) { return boxes[box].min.x == run.min.x && boxes[box].max.x == run.max.x; });
      if (above != open.end()) {
        boxes[*above].max.y = run.max.y;
        stillOpen.push_back(*above);
      } else {
        stillOpen.push_back(boxes.size());
        boxes.push_back(run);
      }
    }
    std::swap(open, stillOpen);
  }
}
