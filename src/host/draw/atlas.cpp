#include "host/draw/atlas.h"

#include <algorithm>
#include <chrono>
#include <future>
#include <map>
#include <unordered_map>
#include <vector>

#include "base/math.h"
#include "base/process_state.h"
#include "host/draw/font.h"
#include "host/draw/sprite.h"
#include "host/log.h"
#include "host/platform/screen.h"
#include "host/raster/quad.h"
#include "host/raster/texture.h"

namespace Atlas {
namespace {

constexpr int kPageSide = QuadRules::kAtlasPageSide;
constexpr float kLargestSide = 4096;
constexpr int kRim = QuadRules::kAtlasRim;

constexpr float kCanvasWidth = 1080;
constexpr auto kRasterTimePerFrame = std::chrono::milliseconds(4);
// In a live picture a larger sprite is rasterised on another thread, and shown coarse until then.
constexpr int kMostTexelsAtOnce = 256 * 256;

// Pictures are kept in sizes half an octave apart. Level 0 is the size of a canvas on this screen.
constexpr int kLowestLevel = -8;
constexpr int kHighestLevel = 10;
float ScaleOf(int level) { return std::exp2(level * 0.5f); }
int LevelFor(float scale) {
  constexpr float kBearableStretch = 0.15f;
  return Clamp(CeilToInt(2 * std::log2(scale) - kBearableStretch), kLowestLevel, kHighestLevel);
}

Texture WithRim(const Texture& picture) {
  const Vector2Int size = picture.Size() + 2 * kRim;
  // One too large to share a page has one of its own, every texel of which is written here.
  Texture rimmed = QuadRules::SharesAtlasPage(size) ? Texture(size) : Texture::ReadFar(size);
  for (int y = 0; y < rimmed.Height(); ++y) {
    const Pixel* from = picture.Row(Clamp(y - kRim, 0, picture.Height() - 1));
    Pixel* to = std::fill_n(rimmed.Row(y), kRim, from[0]);
    to = std::copy_n(from, picture.Width(), to);
    std::fill_n(to, kRim, from[picture.Width() - 1]);
  }
  return rimmed;
}

// Found row by row from how far each column's opaque texels reach up to the row: the rectangles that
// end in a row are those between a column and the next lower one on either side.
Rect LargestOpaqueRect(const Texture& picture) {
  const int width = picture.Width();
  std::vector<int> heights(width + 1, 0);
  std::vector<int> rising;
  Rect largest;
  float largestArea = 0;
  for (int y = 0; y < picture.Height(); ++y) {
    const Pixel* row = picture.Row(y);
    for (int x = 0; x < width; ++x) heights[x] = IsOpaque(row[x]) ? heights[x] + 1 : 0;
    rising.clear();
    for (int x = 0; x <= width; ++x) {
      while (!rising.empty() && heights[rising.back()] >= heights[x]) {
        const int height = heights[rising.back()];
        rising.pop_back();
        const int left = rising.empty() ? 0 : rising.back() + 1;
        const float area = static_cast<float>(height) * (x - left);
        if (area <= largestArea) continue;
        largestArea = area;
        largest = {Vector2(left, y + 1 - height), Vector2(x - left, height)};
      }
      rising.push_back(x);
    }
  }
  return largest;
}

// Fills pages from the top down, each picture at the place where its bottom edge comes highest, on
// the first page where it fits. A page's memory is taken only where its rows are written, so the
// fewer rows and the fewer of their pages that pictures reach, the less it holds: pictures of all
// heights lie side by side, with little left empty beneath the shorter ones.
class Packer {
 public:
  AtlasRegion Add(const Texture& picture) { return Add(WithRim(picture), picture.Size()); }

  // A picture of that size with its rim already around it.
  AtlasRegion Add(Texture rimmed, Vector2Int pictureSize) {
    const Vector2Int size = rimmed.Size();
    texelsUsed += static_cast<size_t>(size.x) * size.y;
    if (!QuadRules::SharesAtlasPage(size)) {
      return {std::make_shared<Texture>(std::move(rimmed)), {Vector2(kRim), pictureSize}};
    }

    Page& page = PageFor(size);
    const Vector2Int corner = page.Place(size);
    page.texture->Paste(rimmed, corner);
    return {page.texture, {corner + kRim, pictureSize}};
  }

  size_t texelsUsed = 0;

 private:
  // Columns from `x`, `width` across, whose pictures end above row `y`.
  struct Span {
    int x;
    int y;
    int width;
  };

  struct Page {
    std::shared_ptr<Texture> texture = std::make_shared<Texture>(Vector2Int(kPageSide));
    // The bottom edge of the pictures, left to right.
    std::vector<Span> skyline{{0, 0, kPageSide}};
    Vector2Int corner{};

    // Whether a picture of that size fits; if so, `corner` is where its bottom edge comes highest,
    // and of those places the leftmost.
    bool Fits(Vector2Int size) {
      int bestBottom = kPageSide + 1;
      for (size_t first = 0; first < skyline.size() && skyline[first].x + size.x <= kPageSide; ++first) {
        int top = 0;
        for (size_t span = first; span < skyline.size() && skyline[span].x < skyline[first].x + size.x; ++span) {
          top = std::max(top, skyline[span].y);
        }
        if (top + size.y < bestBottom) {
          bestBottom = top + size.y;
          corner = {skyline[first].x, top};
        }
      }
      return bestBottom <= kPageSide;
    }

    // Lays a picture of that size at `corner`, where `Fits` found room for it.
    Vector2Int Place(Vector2Int size) {
      const int left = corner.x;
      const int right = corner.x + size.x;
      std::vector<Span> laid;
      laid.reserve(skyline.size() + 2);
      const auto add = [&laid](Span span) {
        if (!laid.empty() && laid.back().y == span.y) {
          laid.back().width += span.width;
        } else {
          laid.push_back(span);
        }
      };
      bool isPlaced = false;
      for (const Span& span : skyline) {
        const int end = span.x + span.width;
        if (span.x < left) add({span.x, span.y, std::min(end, left) - span.x});
        if (end > left && !isPlaced) {
          add({left, corner.y + size.y, size.x});
          isPlaced = true;
        }
        if (end > right) add({std::max(span.x, right), span.y, end - std::max(span.x, right)});
      }
      skyline = std::move(laid);
      return corner;
    }
  };

  Page& PageFor(Vector2Int size) {
    for (Page& page : pages) {
      if (page.Fits(size)) return page;
    }
    Page& page = pages.emplace_back();
    page.Fits(size);
    return page;
  }

  std::vector<Page> pages;
};

// A sprite's picture with what the atlas works out from it, which any thread may do.
struct Made {
  Texture rimmed;
  Vector2Int size;
  Rect opaque;
};

// One sprite in the sizes at which it has been shown.
struct Sizes {
  std::map<int, AtlasRegion> levels;
  std::future<Made> coming;
  int comingLevel = 0;
};

// Never starts again, not even with the application, so that a sprite cannot mistake a new filling
// of the atlas for the one it remembers.
uint64_t lastFilling = 0;

struct Cache {
  uint64_t filling = ++lastFilling;
  Vector2Int screenSize = Screen::Size();
  Packer packer;
  AtlasRegion white;
  std::unordered_map<const Sprite*, Sizes> sprites;
  std::unordered_map<const Sprite*, Sizes> silhouettes;
  std::unordered_map<uint64_t, Glyph> glyphs;

  int64_t pictures = 0;
  size_t texelsOfFirstPicture = 0;
  bool isLive = false;
  std::chrono::steady_clock::duration rasterTime{};
};

Vector2Int PixelsAt(const Cache& cache, const Sprite& sprite, int level) {
  // What is stretched far beyond the screen is a wash of colour, not worth its memory.
  const float largest = std::min(cache.screenSize.y * 1.5f, kLargestSide);
  return glm::clamp(glm::round(sprite.Size() * (cache.screenSize.x / kCanvasWidth * ScaleOf(level))), 1.0f, largest);
}

// Any thread may call this.
Made Rasterize(const Sprite& sprite, Vector2Int pixels, bool silhouette) {
  Texture picture = sprite.Rasterize(pixels);
  if (silhouette) Whiten(picture);
  return {WithRim(picture), picture.Size(), LargestOpaqueRect(picture)};
}

// A sprite that cannot be rasterised is logged, and gets a region that shows nothing.
template <class MakePicture>
AtlasRegion Store(Cache& cache, MakePicture makePicture) {
  const auto start = std::chrono::steady_clock::now();
  AtlasRegion region;
  Log::Guard([&] {
    Made made = makePicture();
    region = cache.packer.Add(std::move(made.rimmed), made.size);
    region.opaque = {region.texels.position + made.opaque.position, made.opaque.size};
    region.isOpaque = made.opaque.size == region.texels.size;
  });
  cache.rasterTime += std::chrono::steady_clock::now() - start;
  return region;
}

// What a sprite remembers of the atlas, by the question that was asked.
enum Place { kWhole, kWhite, kPrepared, kPreparedWhite };
Place PlaceOf(bool silhouette) { return silhouette ? kWhite : kWhole; }
Place PreparedPlaceOf(bool silhouette) { return silhouette ? kPreparedWhite : kPrepared; }

// The region, when the sprite already has its own size at that many pixels a unit. Only a region
// found while nothing was on the way is remembered, since a search takes that in first.
const AtlasRegion* Remembered(const Cache& cache, const Sprite& sprite, Place place, float pixelsPerUnit) {
  const Sprite::AtlasPlace& remembered = sprite.atlasPlaces[place];
  if (remembered.atlas != cache.filling || remembered.pixelsPerUnit != pixelsPerUnit) return nullptr;
  return static_cast<const AtlasRegion*>(remembered.region);
}

const AtlasRegion& Remember(const Cache& cache, const Sprite& sprite, Place place, float pixelsPerUnit,
                            const Sizes& sizes, const AtlasRegion& region) {
  if (!sizes.coming.valid()) sprite.atlasPlaces[place] = {cache.filling, pixelsPerUnit, &region};
  return region;
}

}  // namespace

void BeginPicture(bool live) {
  Cache& cache = ProcessState<Cache>();
  const size_t screenTexels = static_cast<size_t>(Screen::Width()) * Screen::Height();
  const size_t mostTexels = std::max<size_t>(2 * kPageSide * kPageSide, 12 * screenTexels);
  // A single picture that needs all this room must not empty the cache frame after frame.
  if (++cache.pictures == 2) cache.texelsOfFirstPicture = cache.packer.texelsUsed;
  const bool isFull = cache.packer.texelsUsed > mostTexels + cache.texelsOfFirstPicture;
  if (isFull || cache.screenSize != Screen::Size()) cache = {.pictures = 1};
  cache.isLive = live;
  cache.rasterTime = {};
}

uint64_t Filling() { return ProcessState<Cache>().filling; }

const AtlasRegion& White() {
  Cache& cache = ProcessState<Cache>();
  if (!cache.white.texture) {
    cache.white = cache.packer.Add(Texture({2, 2}, Color::White()));
    cache.white.texels = {cache.white.texels.Center(), {}};
  }
  return cache.white;
}

const AtlasRegion& Find(const Sprite& sprite, float pixelsPerUnit, bool silhouette) {
  Cache& cache = ProcessState<Cache>();
  if (const AtlasRegion* remembered = Remembered(cache, sprite, PlaceOf(silhouette), pixelsPerUnit)) {
    return *remembered;
  }
  const int level = LevelFor(pixelsPerUnit * kCanvasWidth / cache.screenSize.x);
  Sizes& sizes = (silhouette ? cache.silhouettes : cache.sprites)[&sprite];
  auto& [levels, coming, comingLevel] = sizes;
  if (coming.valid() && coming.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
    levels.try_emplace(comingLevel, Store(cache, [&coming = coming] { return coming.get(); }));
  }
  const auto sharper = levels.lower_bound(level);
  if (sharper != levels.end() && sharper->first == level) {
    return Remember(cache, sprite, PlaceOf(silhouette), pixelsPerUnit, sizes, sharper->second);
  }

  const Vector2Int pixels = PixelsAt(cache, sprite, level);
  const bool isPutOff = cache.isLive && pixels.x * pixels.y > kMostTexelsAtOnce;
  if (isPutOff && !coming.valid()) {
    std::ranges::fill(sprite.atlasPlaces, Sprite::AtlasPlace{});
    coming = std::async(std::launch::async, Rasterize, sprite, pixels, silhouette);
    comingLevel = level;
  }
  if (!levels.empty() && (isPutOff || (cache.isLive && cache.rasterTime > kRasterTimePerFrame))) {
    return (sharper == levels.end() ? std::prev(sharper) : sharper)->second;
  }

  int now = level;
  for (int texels = pixels.x * pixels.y; isPutOff && texels > kMostTexelsAtOnce / 2; texels /= 2) --now;
  return levels[now] = Store(cache, [&] { return Rasterize(sprite, PixelsAt(cache, sprite, now), silhouette); });
}

bool Prepare(const Sprite& sprite, float pixelsPerUnit, bool silhouette) {
  Cache& cache = ProcessState<Cache>();
  if (Remembered(cache, sprite, PreparedPlaceOf(silhouette), pixelsPerUnit)) return true;
  // As in a live picture with all its time still to spend, so that a large sprite holds nothing up.
  const bool wasLive = std::exchange(cache.isLive, true);
  const auto spent = std::exchange(cache.rasterTime, {});
  Find(sprite, pixelsPerUnit, silhouette);
  cache.isLive = wasLive;
  cache.rasterTime = spent;
  const int level = LevelFor(pixelsPerUnit * kCanvasWidth / cache.screenSize.x);
  const Sizes& sizes = (silhouette ? cache.silhouettes : cache.sprites)[&sprite];
  const auto found = sizes.levels.find(level);
  if (found == sizes.levels.end()) return false;
  Remember(cache, sprite, PreparedPlaceOf(silhouette), pixelsPerUnit, sizes, found->second);
  return true;
}

bool PrepareBetween(const Sprite& sprite, float leastPixelsPerUnit, float mostPixelsPerUnit, bool silhouette) {
  const Cache& cache = ProcessState<Cache>();
  const float toLevel = kCanvasWidth / cache.screenSize.x;
  const int least = LevelFor(leastPixelsPerUnit * toLevel);
  const int most = LevelFor(mostPixelsPerUnit * toLevel);
  bool isAllIn = true;
  // The scale of a level falls within that level, so each is asked for by its own scale.
  for (int level = least; level <= most; ++level) isAllIn &= Prepare(sprite, ScaleOf(level) / toLevel, silhouette);
  return isAllIn;
}

const Glyph& FindGlyph(uint32_t glyph, float fontPixels, float outline, bool silhouette) {
  // Letters fall between pixels, and stay crisp only when drawn down from a larger picture.
  constexpr float kOversampling = 1.3f;
  constexpr float kPixelsAtLevelZero = 16;
  const int level = std::max(LevelFor(fontPixels * kOversampling / kPixelsAtLevelZero), 0);
  const int pixels = RoundToInt(kPixelsAtLevelZero * ScaleOf(level));
  const int outlinePixels = outline > 0 ? Clamp(RoundToInt(outline * pixels), 1, pixels / 2) : 0;

  Cache& cache = ProcessState<Cache>();
  const uint64_t key = uint64_t{glyph} << 32 | uint64_t{silhouette} << 31 | pixels << 16 | outlinePixels;
  const auto [entry, isNew] = cache.glyphs.try_emplace(key);
  if (!isNew) return entry->second;
  if (const auto picture = Font::Rasterize(glyph, pixels, outlinePixels, silhouette)) {
    const Vector2 size = picture->texture.Size();
    const Vector2 bottomLeft{picture->corner.x, picture->corner.y - size.y};
    entry->second = {
        cache.packer.Add(picture->texture), {bottomLeft / Vector2(pixels), size / Vector2(pixels)}, picture->isColour};
  }
  return entry->second;
}

}  // namespace Atlas
