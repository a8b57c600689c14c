#include "host/draw/painter.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <span>
#include <stdexcept>
#include <thread>
#include <utility>

#include "host/draw/draw_list.h"

namespace {

using Clip = DrawList::Clip;

// Pixels are painted four at a time, in the compiler's portable vectors.
constexpr size_t kLanes = 4;
using Pixels = Pixel __attribute__((vector_size(kLanes * sizeof(Pixel))));
using Words = uint16_t __attribute__((vector_size(kLanes * sizeof(Pixel))));

constexpr Pixel kWhite = 0xffffffff;
// Texel coordinates have sixteen bits of fraction.
constexpr float kFixedOne = 65536;

// Four pixels with sixteen bits for each channel, which leaves room to multiply.
struct Channels {
  Words blueRed;
  Words greenAlpha;
};

Channels Split(Pixels pixels) { return {Words(pixels) & 0xff, Words(pixels) >> 8}; }
Pixels Join(Channels channels) { return Pixels(channels.blueRed | channels.greenAlpha << 8); }
// One factor a pixel, for each of its channels. Factors count to 256.
Words Factors(Pixels factors) { return Words(factors | factors << 16); }

bool IsZero(Pixels pixels) {
  const auto halves = std::bit_cast<std::array<uint64_t, 2>>(pixels);
  return (halves[0] | halves[1]) == 0;
}

Channels Mix(Channels a, Channels b, Words weight) {
  const auto mix = [weight](Words from, Words to) { return ((from << 8) + (to - from) * weight + 128) >> 8; };
  return {mix(a.blueRed, b.blueRed), mix(a.greenAlpha, b.greenAlpha)};
}

Channels Tinted(Channels source, Channels tint) {
  return {source.blueRed * (tint.blueRed + 1) >> 8, source.greenAlpha * (tint.greenAlpha + 1) >> 8};
}

Pixels Over(Channels source, Pixels target) {
  const Words showing = 256 - Factors(Pixels(source.greenAlpha) >> 16);
  const auto add = [showing](Words upper, Words lower) {
    const Words sum = upper + (lower * showing >> 8);
    return (sum | Words(sum > 0xff)) & 0xff;
  };
  const Channels beneath = Split(target);
  return Join({add(source.blueRed, beneath.blueRed), add(source.greenAlpha, beneath.greenAlpha)});
}

// `shade` gets how many of the lanes hold pixels, and their colours, and gives the new colours.
template <class Shade>
[[gnu::flatten]] void ShadeSpan(std::span<Pixel> span, Shade shade) {
  size_t done = 0;
  for (; done + kLanes <= span.size(); done += kLanes) {
    Pixels pixels;
    std::memcpy(&pixels, &span[done], sizeof pixels);
    pixels = shade(kLanes, pixels);
    std::memcpy(&span[done], &pixels, sizeof pixels);
  }
  const size_t left = span.size() - done;
  if (left == 0) return;
  const Pixels pixels = shade(left, Pixels{span[done], span[done + left / 2], span.back()});
  for (size_t lane = 0; lane < left; ++lane) span[done + lane] = pixels[lane];
}

void PaintSpan(std::span<Pixel> span, const Texture& texture, Vector2Int at, Vector2Int step, Pixel tint) {
  const Pixel* texels = texture.Row(0);
  const ptrdiff_t width = texture.Width();
  const ptrdiff_t right = width > 1 ? 1 : 0;
  const ptrdiff_t down = texture.Height() > 1 ? width : 0;
  const Channels tints = Split(Pixels{} + tint);
  const Pixels xSteps = Pixels{0, 1, 2, 3} * static_cast<uint32_t>(step.x);
  const Pixels ySteps = Pixels{0, 1, 2, 3} * static_cast<uint32_t>(step.y);

  ShadeSpan(span, [=](size_t lanes, Pixels target) mutable {
    const Words across = Factors((xSteps + static_cast<uint32_t>(at.x)) >> 8 & 0xff);
    const Words downward = Factors((ySteps + static_cast<uint32_t>(at.y)) >> 8 & 0xff);
    const auto next = [&](size_t lane) {
      // Spare lanes must not read beyond the texture.
      if (lane >= lanes) return texels;
      const Vector2Int texel = std::exchange(at, at + step) >> 16;
      return texels + texel.y * width + texel.x;
    };
    const Pixel* const corners[] = {next(0), next(1), next(2), next(3)};
    const auto gather = [&](ptrdiff_t offset) {
      return Pixels{corners[0][offset], corners[1][offset], corners[2][offset], corners[3][offset]};
    };
    const Pixels a = gather(0), b = gather(right), c = gather(down), d = gather(down + right);
    if (IsZero(a | b | c | d)) return target;

    const Channels source = Mix(Mix(Split(a), Split(b), across), Mix(Split(c), Split(d), across), downward);
    return Over(tint == kWhite ? source : Tinted(source, tints), target);
  });
}

void FillSpan(std::span<Pixel> span, Pixel texel, Pixel tint) {
  const Channels source = Tinted(Split(Pixels{} + texel), Split(Pixels{} + tint));
  ShadeSpan(span, [source](size_t, Pixels target) { return Over(source, target); });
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

// The first three points of the shape and of the texels settle how the texture lies on it. Only the
// columns of `area` are painted, but each span is laid out as if the whole clip were: where a texel
// lands then never depends on which part of the picture is being painted.
void PaintShape(Texture& target, const Clip& clip, const Clip& area, const Texture& texture,
                std::span<const Vector2> shape, std::span<const Vector2> texels, Pixel tint) {
  const auto [top, bottom] = std::ranges::minmax(shape, {}, [](Vector2 point) { return point.y; });
  const int firstRow = FirstPixel(top.y, clip.min.y, clip.max.y);
  const int endRow = FirstPixel(bottom.y, clip.min.y, clip.max.y);
  if (firstRow >= endRow) return;

  const Affine toPixels{shape[1] - shape[0], shape[2] - shape[1], shape[0]};
  if (!(std::abs(toPixels.Determinant()) > 1e-4f)) return;
  const Affine toTexels = Affine{texels[1] - texels[0], texels[2] - texels[1], texels[0] - 0.5f} * toPixels.Inverse();
  const Vector2Int lastTexel = glm::max((texture.Size() - 1) * static_cast<int>(kFixedOne) - 1, 0);
  const auto texelAt = [&](int x, int y) {
    const Vector2 texel = glm::clamp(toTexels.Point({x + 0.5f, y + 0.5f}), Vector2{}, Vector2(texture.Size()));
    // The nudge keeps a sprite that lies exactly on the pixels from being blurred by rounding.
    return glm::min(Vector2Int(texel * kFixedOne) + 128, lastTexel);
  };

  // Every row of an upright rectangle covers the same pixels and the same columns of the texture.
  const bool isUpright = shape.size() == 4 && shape[0].y == shape[1].y && shape[1].x == shape[2].x &&
                         texels[0].y == texels[1].y && texels[1].x == texels[2].x;
  int first = 0, end = 0;
  Vector2Int step{};
  for (int y = firstRow; y < endRow; ++y) {
    const bool isAsBefore = isUpright && first < end;
    if (!isAsBefore) {
      const Vector2 crossing = Crossing(shape, y + 0.5f);
      first = FirstPixel(crossing.x, clip.min.x, clip.max.x);
      end = FirstPixel(crossing.y, clip.min.x, clip.max.x);
      if (first >= end) continue;
    }

    const Vector2Int start = texelAt(first, y);
    if (!isAsBefore) step = (texelAt(end - 1, y) - start) / std::max(end - first - 1, 1);
    const int from = std::max(first, area.min.x), to = std::min(end, area.max.x);
    if (from >= to) continue;
    const std::span span(target.Row(y) + from, target.Row(y) + to);
    if (texels[0] == texels[2]) {
      FillSpan(span, texture.Row(start.y >> 16)[start.x >> 16], tint);
    } else {
      PaintSpan(span, texture, start + (from - first) * step, step, tint);
    }
  }
}

bool IsParallelogram(const Corners& corners) {
  return SquaredLength(corners[0] + corners[2] - corners[1] - corners[3]) < 1e-4f;
}

void PaintQuad(Texture& target, const Clip& clip, const Clip& area, const Texture& texture,
               const DrawList::Quad& quad) {
  const auto& [pixels, texels, tint] = quad;
  const auto [left, right] = std::ranges::minmax(pixels, {}, [](Vector2 point) { return point.x; });
  if (right.x < area.min.x || left.x > area.max.x) return;

  if (IsParallelogram(pixels) && IsParallelogram(texels)) {
    PaintShape(target, clip, area, texture, pixels, texels, tint);
    return;
  }
  for (const int middle : {1, 3}) {
    PaintShape(target, clip, area, texture, std::array{pixels[0], pixels[middle], pixels[2]},
               std::array{texels[0], texels[middle], texels[2]}, tint);
  }
}

void PaintArea(Texture& target, const DrawList& list, const Clip& area) {
  const Pixel background = ToPixel(list.Background());
  for (int y = area.min.y; y < area.max.y; ++y)
    std::fill(target.Row(y) + area.min.x, target.Row(y) + area.max.x, background);
  for (const DrawList::Batch& batch : list.Batches()) {
    Clip clip = batch.clip;
    clip.min.y = std::max(clip.min.y, area.min.y);
    clip.max.y = std::min(clip.max.y, area.max.y);
    if (clip.min.y >= clip.max.y || clip.max.x <= area.min.x || clip.min.x >= area.max.x) continue;
    for (const DrawList::Quad& quad : std::span(list.Quads()).subspan(batch.firstQuad, batch.quadCount)) {
      PaintQuad(target, clip, area, *batch.texture, quad);
    }
  }
}

}  // namespace

void PaintInto(Texture& target, const DrawList& list) {
  const Clip whole{{0, 0}, target.Size()};
  PaintInto(target, list, std::span(&whole, 1));
}

void PaintInto(Texture& target, const DrawList& list, std::span<const Clip> areas) {
  // Threads take bands of an area in turn.
  constexpr int kBandHeight = 96;
  // A helper thread costs more to start than a few bands of pixels take to paint.
  constexpr int64_t kPixelsForAHelper = 96 * 540;
  constexpr int kMostThreads = 4;
  if (target.Size() != list.Size()) throw std::invalid_argument("The target and the draw list differ in size");

  const Clip whole{{0, 0}, target.Size()};
  std::vector<Clip> inside;
  int64_t pixels = 0;
  Texture::Rows rows{target.Height(), 0};
  for (const Clip& area : areas) {
    const Clip cut{glm::max(area.min, whole.min), glm::min(area.max, whole.max)};
    if (cut.min.x >= cut.max.x || cut.min.y >= cut.max.y) continue;
    for (int top = cut.min.y; top < cut.max.y; top += kBandHeight) {
      inside.push_back({{cut.min.x, top}, {cut.max.x, std::min(top + kBandHeight, cut.max.y)}});
    }
    pixels += int64_t{cut.max.x - cut.min.x} * (cut.max.y - cut.min.y);
    rows = {std::min(rows.first, cut.min.y), std::max(rows.end, cut.max.y)};
  }
  if (inside.empty()) return;

  std::atomic<size_t> next = 0;
  const auto paintAreas = [&] {
    for (size_t i; (i = next.fetch_add(1)) < inside.size();) PaintArea(target, list, inside[i]);
  };
  static const int cores = static_cast<int>(std::thread::hardware_concurrency());
  const int64_t threads = std::min<int64_t>({cores, kMostThreads, std::ssize(inside), 1 + pixels / kPixelsForAHelper});
  std::vector<std::jthread> helpers;
  for (int64_t i = 1; i < threads; ++i) helpers.emplace_back(paintAreas);
  paintAreas();
  helpers.clear();
  target.MarkChanged(rows);
}
