#include "host/draw/painter.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <span>
#include <stdexcept>
#include <thread>

#include "host/draw/draw_list.h"

namespace {

using Clip = DrawList::Clip;

// A pixel's four channels, sixteen bits apart, so that one multiplication scales them all.
using Channels = uint64_t;
constexpr Channels kChannelMask = 0x00ff00ff00ff00ff;
constexpr Channels kHalves = 0x0080008000800080;
constexpr Pixel kWhite = 0xffffffff;

// Texel coordinates have sixteen bits of fraction.
constexpr float kFixedOne = 65536;

Channels Spread(Pixel pixel) { return (pixel | Channels{pixel} << 24) & kChannelMask; }
Pixel Join(Channels channels) { return static_cast<Pixel>(channels | channels >> 24); }

// Weights count to 256.
Channels Mix(Channels a, Channels b, uint32_t weight) {
  return (a * (256 - weight) + b * weight + kHalves) >> 8 & kChannelMask;
}

Pixel Tinted(Pixel pixel, Pixel tint) {
  const auto channel = [=](int shift) {
    return ((pixel >> shift & 0xff) * ((tint >> shift & 0xff) + 1)) >> 8 << shift;
  };
  return channel(0) | channel(8) | channel(16) | channel(24);
}

Pixel Over(Pixel source, Pixel target) {
  const uint32_t alpha = source >> 24;
  const Channels sum = Spread(source) + (Spread(target) * (256 - alpha) >> 8 & kChannelMask);
  const Channels overflow = sum >> 8 & kChannelMask;
  return Join((sum | overflow * 0xff) & kChannelMask);
}

Pixel Filtered(const Pixel* texel, int right, int down, Vector2Int at) {
  const Pixel a = texel[0], b = texel[right], c = texel[down], d = texel[down + right];
  // The art is mostly flat colour.
  if (((a ^ b) | (a ^ c) | (a ^ d)) == 0) return a;
  const uint32_t across = at.x >> 8 & 0xff;
  return Join(Mix(Mix(Spread(a), Spread(b), across), Mix(Spread(c), Spread(d), across), at.y >> 8 & 0xff));
}

template <bool kTinted>
void PaintSpan(std::span<Pixel> span, const Texture& texture, Vector2Int at, Vector2Int step, Pixel tint) {
  const Pixel* texels = texture.Row(0);
  const int width = texture.Width();
  const int right = width > 1 ? 1 : 0;
  const int down = texture.Height() > 1 ? width : 0;
  for (Pixel& target : span) {
    Pixel source = Filtered(texels + (at.y >> 16) * width + (at.x >> 16), right, down, at);
    at += step;
    if (source == 0) continue;
    if constexpr (kTinted) source = Tinted(source, tint);
    target = source >= 0xff000000 ? source : Over(source, target);
  }
}

void FillSpan(std::span<Pixel> span, Pixel source) {
  for (Pixel& target : span) target = Over(source, target);
}

// The first pixel whose centre lies at or beyond the edge. Shapes that share an edge share no pixel.
int FirstPixel(float edge, int min, int max) {
  return static_cast<int>(std::ceil(std::clamp(edge - 0.5f, static_cast<float>(min), static_cast<float>(max))));
}

// Where a row enters and leaves a convex shape.
Vector2 Crossing(std::span<const Vector2> shape, float y) {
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

// The first three points of the shape and of the texels settle how the texture lies on it.
void PaintShape(Texture& target, const Clip& clip, const Texture& texture, std::span<const Vector2> shape,
                std::span<const Vector2> texels, Pixel tint) {
  const auto [top, bottom] = std::ranges::minmax(shape, {}, [](Vector2 point) { return point.y; });
  const int firstRow = FirstPixel(top.y, clip.min.y, clip.max.y);
  const int endRow = FirstPixel(bottom.y, clip.min.y, clip.max.y);
  if (firstRow >= endRow) return;

  const Affine toPixels{shape[1] - shape[0], shape[2] - shape[0], shape[0]};
  if (!(std::abs(toPixels.Determinant()) > 1e-4f)) return;
  const Affine toTexels = Affine{texels[1] - texels[0], texels[2] - texels[0], texels[0] - 0.5f} * toPixels.Inverse();
  const Vector2Int lastTexel = glm::max((texture.Size() - 1) * static_cast<int>(kFixedOne) - 1, 0);
  const auto texelAt = [&](int x, int y) {
    const Vector2 texel = glm::clamp(toTexels.Point({x + 0.5f, y + 0.5f}), Vector2{}, Vector2(texture.Size()));
    // The nudge keeps a sprite that lies exactly on the pixels from being blurred by rounding.
    return glm::min(Vector2Int(texel * kFixedOne) + 128, lastTexel);
  };

  for (int y = firstRow; y < endRow; ++y) {
    const Vector2 crossing = Crossing(shape, y + 0.5f);
    const int first = FirstPixel(crossing.x, clip.min.x, clip.max.x);
    const int end = FirstPixel(crossing.y, clip.min.x, clip.max.x);
    if (first >= end) continue;

    const std::span span(target.Row(y) + first, target.Row(y) + end);
    const Vector2Int start = texelAt(first, y);
    const Vector2Int step = (texelAt(end - 1, y) - start) / std::max(end - first - 1, 1);
    if (texels[0] == texels[2]) {
      FillSpan(span, Tinted(texture.Row(start.y >> 16)[start.x >> 16], tint));
    } else if (tint == kWhite) {
      PaintSpan<false>(span, texture, start, step, tint);
    } else {
      PaintSpan<true>(span, texture, start, step, tint);
    }
  }
}

bool IsParallelogram(const Corners& corners) {
  return SquaredLength(corners[0] + corners[2] - corners[1] - corners[3]) < 1e-4f;
}

void PaintQuad(Texture& target, const Clip& clip, const Texture& texture, const DrawList::Quad& quad) {
  const auto& [pixels, texels, tint] = quad;
  if (IsParallelogram(pixels) && IsParallelogram(texels)) {
    PaintShape(target, clip, texture, pixels, texels, tint);
    return;
  }
  for (const int middle : {1, 3}) {
    PaintShape(target, clip, texture, std::array{pixels[0], pixels[middle], pixels[2]},
               std::array{texels[0], texels[middle], texels[2]}, tint);
  }
}

void PaintRows(Texture& target, const DrawList& list, int first, int end) {
  std::fill(target.Row(first), target.Row(end), ToPixel(list.Background()));
  for (const DrawList::Batch& batch : list.Batches()) {
    Clip clip = batch.clip;
    clip.min.y = std::max(clip.min.y, first);
    clip.max.y = std::min(clip.max.y, end);
    if (clip.min.y >= clip.max.y) continue;
    for (const DrawList::Quad& quad : std::span(list.Quads()).subspan(batch.firstQuad, batch.quadCount)) {
      PaintQuad(target, clip, *batch.texture, quad);
    }
  }
}

}  // namespace

void PaintInto(Texture& target, const DrawList& list) {
  constexpr int kBandHeight = 96;
  constexpr int kMostThreads = 4;
  if (target.Size() != list.Size()) throw std::invalid_argument("The target and the draw list differ in size");

  const int height = target.Height();
  std::atomic<int> nextRow = 0;
  const auto paintBands = [&] {
    for (int row; (row = nextRow.fetch_add(kBandHeight)) < height;) {
      PaintRows(target, list, row, std::min(row + kBandHeight, height));
    }
  };

  static const int cores = static_cast<int>(std::thread::hardware_concurrency());
  std::vector<std::jthread> helpers;
  for (int i = 1; i < std::min({cores, kMostThreads, height / kBandHeight}); ++i) helpers.emplace_back(paintBands);
  paintBands();
  helpers.clear();
  target.MarkChanged({0, height});
}
