// What a quad is, and every rule about where it lands that the draw list, the painter, the changed
// tiles and the atlas must read alike: where a pixel's centre lies, which pixels a shape covers, when a
// quad is a parallelogram, when it is painted in one piece, when it is upright, when it collapses to
// nothing, how its texels map onto its pixels and which texels its pixels read, and how large a page
// of the atlas is. Whoever needs one of these asks here; a copy that drifts from the painter's would
// make a repaint differ from a whole paint.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <utility>

#include "base/affine.h"
#include "base/math.h"
#include "base/vector.h"

// Four points in turn around a convex shape, in pixels or texels from the top left. A triangle
// repeats its last one.
using Corners = std::array<Vector2, 4>;

// A rectangle's corners, from its top left around to its bottom left.
inline Corners CornersOf(Vector2 min, Vector2 max) { return {min, {max.x, min.y}, max, {min.x, max.y}}; }
inline Corners CornersOf(const Rect& rect) { return CornersOf(rect.Min(), rect.Max()); }

inline Corners Mapped(const Affine& map, const Corners& corners) {
  return {map.Point(corners[0]), map.Point(corners[1]), map.Point(corners[2]), map.Point(corners[3])};
}

// Whole pixels from `min` up to, and not including, `max`.
struct PixelBox {
  Vector2Int min{};
  Vector2Int max{};
  bool operator==(const PixelBox&) const = default;
  bool IsEmpty() const { return min.x >= max.x || min.y >= max.y; }
  bool Contains(Vector2Int pixel) const {
    return pixel.x >= min.x && pixel.x < max.x && pixel.y >= min.y && pixel.y < max.y;
  }
  // For a box that is not empty.
  int64_t PixelCount() const { return int64_t{max.x - min.x} * (max.y - min.y); }
};
inline PixelBox Intersection(const PixelBox& a, const PixelBox& b) {
  return {glm::max(a.min, b.min), glm::min(a.max, b.max)};
}

// The cells, `kSideAcross` pixels across and `kSideDown` down, counted from pixel 0, that a box
// within `area` covers whole: those whose pixels inside the area are all in the box, so that a cell
// the area's edge cuts counts where the box reaches that edge. The painter's cells of a band and the
// changed tiles are both found so. Cells from `min` up to, and not including, `max`; an empty box
// covers none.
template <int kSideAcross, int kSideDown>
inline PixelBox CellsCoveredWhole(const PixelBox& box, const PixelBox& area) {
  const auto along = [](int low, int high, int areaLow, int areaHigh, int side) {
    return std::pair{low == areaLow ? areaLow / side : (low + side - 1) / side,
                     high == areaHigh ? (areaHigh + side - 1) / side : high / side};
  };
  const auto [firstX, endX] = along(box.min.x, box.max.x, area.min.x, area.max.x, kSideAcross);
  const auto [firstY, endY] = along(box.min.y, box.max.y, area.min.y, area.max.y, kSideDown);
  return {{firstX, firstY}, {endX, endY}};
}

namespace QuadRules {

// Pixel (x, y) is the square from (x, y) to (x + 1, y + 1), and is painted with what falls at its
// centre. A texel's centre lies the same way within it.
constexpr float kCentre = 0.5f;
inline Vector2 CentreOf(int x, int y) { return {x + kCentre, y + kCentre}; }

// The first pixel whose centre lies at or beyond an edge, within `min` and `max`: a shape covers
// the pixels from its first edge's up to, and not including, its last edge's. Shapes that share an
// edge share no pixel.
inline int FirstPixel(float edge, int min, int max) {
  return static_cast<int>(std::ceil(std::clamp(edge - kCentre, static_cast<float>(min), static_cast<float>(max))));
}
// The same without bounds; far beyond the int range it saturates.
inline int FirstPixel(float edge) { return CeilToInt(edge - kCentre); }

// The pixels whose centres lie in the box from `min` to `max`, as a shape with that box covers them.
inline PixelBox PixelsWithin(Vector2 min, Vector2 max) {
  return {{FirstPixel(min.x), FirstPixel(min.y)}, {FirstPixel(max.x), FirstPixel(max.y)}};
}
// The pixels of `within` that the box around a shape covers: every pixel the shape paints lies there.
inline PixelBox PixelsWithin(std::span<const Vector2> shape, const PixelBox& within) {
  Vector2 low = shape[0], high = shape[0];
  for (const Vector2 point : shape.subspan(1)) {
    low = glm::min(low, point);
    high = glm::max(high, point);
  }
  return {{FirstPixel(low.x, within.min.x, within.max.x), FirstPixel(low.y, within.min.y, within.max.y)},
          {FirstPixel(high.x, within.min.x, within.max.x), FirstPixel(high.y, within.min.y, within.max.y)}};
}

// Where a row at height y enters and leaves a convex shape: from x to y of the result, or an empty
// span (x above y) where the row misses it. A row on a shape's top edge is inside, on its bottom edge
// outside, as with pixels.
inline Vector2 Crossing(std::span<const Vector2> shape, float y) {
  Vector2 crossing{std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest()};
  Vector2 previous = shape.back();
  for (const Vector2 point : shape) {
    const auto [top, bottom] = point.y < previous.y ? std::pair{point, previous} : std::pair{previous, point};
    previous = point;
    if (y < top.y || y >= bottom.y) continue;
    const float x = top.x + (bottom.x - top.x) * (y - top.y) / (bottom.y - top.y);
    crossing = {std::min(crossing.x, x), std::max(crossing.y, x)};
  }
  return crossing;
}

// The pixels of row y, within `min` and `max`, that a convex shape covers: from the first of the pair
// up to, and not including, the second.
inline std::pair<int, int> RowPixels(std::span<const Vector2> shape, int y, int min, int max) {
  const Vector2 crossing = Crossing(shape, y + kCentre);
  return {FirstPixel(crossing.x, min, max), FirstPixel(crossing.y, min, max)};
}

// Whether the corners lie as a parallelogram's, the fourth where the first three put it, give or take
// rounding.
inline bool IsParallelogram(const Corners& corners) {
  constexpr float kMostSquaredMiss = 1e-4f;
  return SquaredLength(corners[0] + corners[2] - corners[1] - corners[3]) < kMostSquaredMiss;
}

// A quad whose pixels and texels both lie as parallelograms is painted in one piece, with one map from
// its pixels to its texels. Any other is painted as its two halves, the triangles on either side of
// the line from its first corner to its third, each with a map of its own.
inline bool IsOnePiece(const Corners& pixels, const Corners& texels) {
  return IsParallelogram(pixels) && IsParallelogram(texels);
}
inline std::array<Vector2, 3> Half(const Corners& corners, int half) {
  return {corners[0], corners[half == 0 ? 1 : 3], corners[2]};
}

// A parallelogram whose first edge runs exactly along x and whose second runs exactly along y: every
// row of it covers the same pixels.
inline bool IsUpright(const Corners& corners) {
  return IsParallelogram(corners) && corners[0].y == corners[1].y && corners[1].x == corners[2].x;
}
// An upright quad is upright in its pixels and its texels alike: every row of it also reads the same
// columns of its texture, and the map from pixels to texels is scaled along each axis alone.
inline bool IsUpright(const Corners& pixels, const Corners& texels) { return IsUpright(pixels) && IsUpright(texels); }

// Whether a shape whose first three points are these covers no area worth painting: it is then left
// out, as though it were not in the list.
inline bool Collapses(Vector2 first, Vector2 second, Vector2 third) {
  constexpr float kLeastArea = 1e-4f;
  const Affine sides{second - first, third - second, first};
  return !(std::abs(sides.Determinant()) > kLeastArea);
}
inline bool Collapses(const Corners& pixels) { return Collapses(pixels[0], pixels[1], pixels[2]); }

// Where a point of the picture, in pixels, falls in the texture, measured so that a texel's centre
// lies on whole numbers. The first three points of the shape and of its texels settle it. Only for a
// shape that does not collapse.
inline Affine PixelsToTexels(std::span<const Vector2> shape, std::span<const Vector2> texels) {
  const Affine toPixels{shape[1] - shape[0], shape[2] - shape[1], shape[0]};
  return Affine{texels[1] - texels[0], texels[2] - texels[1], texels[0] - kCentre} * toPixels.Inverse();
}
inline Affine PixelsToTexels(const Corners& pixels, const Corners& texels) {
  return PixelsToTexels(std::span(pixels), std::span(texels));
}

// Whether a shape's texels, of which its first and third points are enough, meet in one point: it then
// shows that texel all over, a plain colour. The first and third are enough for every quad the draw
// list makes: its texels are a rectangle of fractions (a sprite, a part of one, a tile, a letter, an
// image), a strip of a trail from fractions 0 to 1 down, or a wedge of a sector from the middle out
// to the edge, each scaled along the axes onto a region at least a texel across and down, or onto the
// white region's one point. A rectangle's first and third corners meet only where it has no size,
// and then its others meet there too; a strip's and a wedge's never do. Turning, flipping or
// mirroring moves the pixels, not the texels.
inline bool ShowsOneTexel(std::span<const Vector2> texels) { return texels[0] == texels[2]; }

// The painter reads a texture at places in texels with sixteen bits of fraction: the texel a pixel's
// centre falls on, and the fraction of the way to the next one to its right and down, which filtering
// blends in. In a texture of `size` texels it reads no further than this, short of its last texel,
// so that filtering always has a texel beyond to read.
constexpr int kFractionBits = 16;
constexpr float kFixedOne = 1 << kFractionBits;
inline Vector2Int LastFixedTexel(Vector2Int size) { return glm::max((size - 1) * static_cast<int>(kFixedOne) - 1, 0); }
// Where it reads for pixel (x, y), `last` being the texture's `LastFixedTexel`. A centre beyond the
// texture reads its edge.
[[gnu::always_inline]] inline Vector2Int FixedTexelAt(const Affine& toTexels, Vector2Int size, Vector2Int last, int x,
                                                      int y) {
  const Vector2 texel = glm::clamp(toTexels.Point(CentreOf(x, y)), Vector2{}, Vector2(size));
  // The nudge keeps a sprite that lies exactly on the pixels from being blurred by rounding.
  return glm::min(Vector2Int(texel * kFixedOne) + 128, last);
}

// The texel that a shape whose texels meet in one point (`ShowsOneTexel`) shows all over: where each
// of its pixels reads, its fraction left out.
inline Vector2Int OneTexelShown(std::span<const Vector2> texels, Vector2Int size) {
  const Affine toThePoint{{0, 0}, {0, 0}, texels[0] - kCentre};
  return FixedTexelAt(toThePoint, size, LastFixedTexel(size), 0, 0) >> kFractionBits;
}

// A pixel reads the texels about the point its centre falls on, and rounding may reach one further:
// what it may read lies within this many texels of the one that point falls in, on every side.
constexpr int kTexelMargin = 2;

// How far each pixel of a row of `count` moves the place it reads, from where its first pixel reads to
// where its last does, rounded towards nothing: a row cut into runs reads as it would whole.
inline Vector2Int StepAcross(Vector2Int first, Vector2Int last, int count) {
  return (last - first) / std::max(count - 1, 1);
}

// The texels that the pixels whose centres lie from `first` to `last`, both included, may read in a
// texture of `size` texels, both corners included. Not a box (low beyond high) for a map that gives
// no number.
inline std::pair<Vector2, Vector2> TexelsRead(const Affine& toTexels, Vector2 first, Vector2 last, Vector2Int size) {
  const Vector2 margin(kTexelMargin);
  Vector2 low = toTexels.Point(first), high = low;
  for (const Vector2 corner : {Vector2{last.x, first.y}, Vector2{first.x, last.y}, last}) {
    low = glm::min(low, toTexels.Point(corner));
    high = glm::max(high, toTexels.Point(corner));
  }
  // A centre beyond the texture reads its edge, and the filter reads the texel next to that.
  const Vector2 lastTexel = size - 1;
  low = glm::clamp(glm::floor(low) - margin, Vector2{}, glm::max(lastTexel - 1.0f, 0.0f));
  high = glm::clamp(glm::floor(high) + margin, glm::min(lastTexel, 1.0f), lastTexel);
  return {low, high};
}

// The atlas packs pictures into square pages of this side. A picture wider or taller than
// `kLargestShared` texels, its rim included, has a texture of its own instead, which may be larger.
constexpr int kAtlasPageSide = 2048;
// Around each picture in the atlas its outermost texels are repeated, this many deep, so that
// filtering never reaches a neighbour: a region shows the picture within its rim.
constexpr int kAtlasRim = 1;
constexpr int kLargestShared = 640;
inline bool SharesAtlasPage(Vector2Int size) { return size.x <= kLargestShared && size.y <= kLargestShared; }

}  // namespace QuadRules
