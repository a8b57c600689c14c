// What a quad is, and every rule about where it lands that the draw list, the painter, the changed
// tiles and the atlas must read alike: where a pixel's centre lies, which pixels a shape covers, when a
// quad is a parallelogram, when it is upright, when it collapses to nothing, how its texels map onto
// its pixels, and how large a page of the atlas is. Whoever needs one of these asks here; a copy that
// drifts from the painter's would make a repaint differ from a whole paint.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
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
inline Corners CornersOf(const Rect& rect) {
  const Vector2 min = rect.Min(), max = rect.Max();
  return {min, {max.x, min.y}, max, {min.x, max.y}};
}

inline Corners Mapped(const Affine& map, const Corners& corners) {
  return {map.Point(corners[0]), map.Point(corners[1]), map.Point(corners[2]), map.Point(corners[3])};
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

// Whether the corners lie as a parallelogram's, the fourth where the first three put it, give or take
// rounding. A parallelogram is painted in one piece, any other quad as two triangles.
inline bool IsParallelogram(const Corners& corners) {
  constexpr float kMostSquaredMiss = 1e-4f;
  return SquaredLength(corners[0] + corners[2] - corners[1] - corners[3]) < kMostSquaredMiss;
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

// The atlas packs pictures into square pages of this side. A picture wider or taller than
// `kLargestShared` texels, its rim included, has a texture of its own instead, which may be larger.
constexpr int kAtlasPageSide = 2048;
constexpr int kLargestShared = 640;
inline bool SharesAtlasPage(Vector2Int size) { return size.x <= kLargestShared && size.y <= kLargestShared; }

}  // namespace QuadRules
