#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <thread>
#include <tuple>
#include <utility>

#include "host/draw/atlas.h"
#include "host/draw/draw_list.h"
#include "host/draw/sprite.h"
#include "host/raster/painter.h"
#include "host/raster/quad.h"
#include "host/thread_crew.h"
#include "support/host/host_test.h"
#include "support/host/picture_difference.h"

namespace {

// The painter as it was before it learnt to skip what is covered and to use wide vectors, one band
// at a time: whatever the painter does faster must still paint this picture.
namespace before {

using Clip = DrawList::Clip;

// Pixels are painted four at a time, in the compiler's portable vectors.
constexpr size_t kLanes = 4;
using Pixels = Pixel __attribute__((vector_size(kLanes * sizeof(Pixel))));
using Words = uint16_t __attribute__((vector_size(kLanes * sizeof(Pixel))));

constexpr Pixel kWhite = 0xffffffff;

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

// The painter's arithmetic of a channel; this painter lays out and reads the channels its own way.
#include "host/raster/painter_blending.h"

Channels Mix(Channels a, Channels b, Words weight) {
  return {MixChannel(a.blueRed, b.blueRed, weight), MixChannel(a.greenAlpha, b.greenAlpha, weight)};
}

Channels Tinted(Channels source, Channels tint) {
  return {TintChannel(source.blueRed, tint.blueRed), TintChannel(source.greenAlpha, tint.greenAlpha)};
}

Pixels Over(Channels source, Pixels target) {
  const Words alpha = Factors(Pixels(source.greenAlpha) >> 16);
  const auto least = [](Words a, Words b) { return a < b ? a : b; };
  const Channels beneath = Split(target);
  return Join({OverChannel(source.blueRed, beneath.blueRed, alpha, least),
               OverChannel(source.greenAlpha, beneath.greenAlpha, alpha, least)});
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
    const Words across = Factors(WeightAt(xSteps + static_cast<uint32_t>(at.x)));
    const Words downward = Factors(WeightAt(ySteps + static_cast<uint32_t>(at.y)));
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

// The first three points of the shape and of the texels settle how the texture lies on it.
void PaintShape(Texture& target, const Clip& clip, const Texture& texture, std::span<const Vector2> shape,
                std::span<const Vector2> texels, Pixel tint) {
  const PixelBox box = QuadRules::PixelsWithin(shape, clip);
  const int firstRow = box.min.y, endRow = box.max.y;
  if (firstRow >= endRow) return;

  if (QuadRules::Collapses(shape[0], shape[1], shape[2])) return;
  const Affine toTexels = QuadRules::PixelsToTexels(shape, texels);
  const Vector2Int lastTexel = QuadRules::LastFixedTexel(texture.Size());
  const auto texelAt = [&](int x, int y) { return QuadRules::FixedTexelAt(toTexels, texture.Size(), lastTexel, x, y); };

  // Every row of an upright rectangle covers the same pixels and the same columns of the texture.
  const bool isUpright = shape.size() == 4 && QuadRules::IsUpright(Corners{shape[0], shape[1], shape[2], shape[3]},
                                                                   Corners{texels[0], texels[1], texels[2], texels[3]});
  int first = 0, end = 0;
  Vector2Int step{};
  for (int y = firstRow; y < endRow; ++y) {
    const bool isAsBefore = isUpright && first < end;
    if (!isAsBefore) {
      std::tie(first, end) = QuadRules::RowPixels(shape, y, clip.min.x, clip.max.x);
      if (first >= end) continue;
    }

    const std::span span(target.Row(y) + first, target.Row(y) + end);
    const Vector2Int start = texelAt(first, y);
    if (!isAsBefore) step = QuadRules::StepAcross(start, texelAt(end - 1, y), end - first);
    if (QuadRules::ShowsOneTexel(texels)) {
      const Vector2Int shown = QuadRules::OneTexelShown(texels, texture.Size());
      FillSpan(span, texture.Row(shown.y)[shown.x], tint);
    } else {
      PaintSpan(span, texture, start, step, tint);
    }
  }
}

void PaintQuad(Texture& target, const Clip& clip, const Texture& texture, const DrawList::Quad& quad) {
  const auto& [pixels, texels, tint, opaque] = quad;
  if (QuadRules::IsOnePiece(pixels, texels)) {
    PaintShape(target, clip, texture, pixels, texels, tint);
    return;
  }
  for (const int half : {0, 1}) {
    PaintShape(target, clip, texture, QuadRules::Half(pixels, half), QuadRules::Half(texels, half), tint);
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

void PaintInto(Texture& target, const DrawList& list) { PaintRows(target, list, 0, target.Height()); }

}  // namespace before

class PainterTest : public HostTest {
 protected:
  PainterTest() {
    // Bands of colour show where filtering reads; the disc and the ring leave transparent corners.
    WriteSprite("Stripes", R"(<rect width="128" height="128" fill="#3a6"/><rect x="16" width="16" height="128"
        fill="#c22"/><rect y="40" width="128" height="12" fill="#fd4"/><rect x="90" y="70" width="30" height="30"
        fill="#226"/>)");
    WriteSprite("Disc", R"(<circle cx="64" cy="64" r="60" fill="#e83"/><circle cx="64" cy="64" r="30" fill="#38e"/>)");
    WriteSprite("Glass", R"(<rect width="128" height="128" fill="#8cf" opacity="0.5"/><rect x="32" y="32" width="64"
        height="64" fill="#fff"/>)");
    WriteSprite("Frame", R"(<rect width="128" height="128" fill="#f00"/><rect x="32" y="32" width="64" height="64"
        fill="#00f"/>)",
                R"(data-border="32 32 32 32")");
  }

  void WriteSprite(std::string_view name, std::string_view body, std::string_view attributes = "") {
    WriteAsset(fmt::format("SpriteAtlases/Test/{}.svg", name),
               fmt::format(R"(<svg width="128" height="128" {}>{}</svg>)", attributes, body));
  }

  static const Sprite* Find(std::string_view name) { return Sprite::Find(fmt::format("Test#{}", name)); }

  // A sprite `side` pixels across with its bottom left at `at`, turned by `degrees` about that corner.
  static void Add(DrawList& list, std::string_view sprite, Vector2 at, Vector2 side, float degrees = 0,
                  Paint paint = {}) {
    list.AddSprite(Find(sprite), Affine::Placing(at, {1, 1}, degrees), {{}, side}, paint);
  }
};

// A texture whose texel at column x and row y is `texel(x, y)`.
template <typename TexelAt>
std::shared_ptr<Texture> TextureOf(Vector2Int size, TexelAt texel) {
  auto texture = std::make_shared<Texture>(size);
  for (int y = 0; y < size.y; ++y) {
    for (int x = 0; x < size.x; ++x) texture->Row(y)[x] = texel(x, y);
  }
  return texture;
}

TEST_F(PainterTest, EveryPathPaintsThePictureAsBefore) {
  using Fill = std::function<void(DrawList&)>;
  const std::pair<const char*, Fill> cases[] = {
      {"upright, between pixels, grown, shrunk and mirrored",
       [](DrawList& list) {
         Add(list, "Stripes", {10.3f, 20.6f}, {97.5f, 97.5f});
         Add(list, "Stripes", {120, 5.25f}, {300.2f, 180});
         Add(list, "Disc", {40.5f, 130}, {23, 23});
         Add(list, "Disc", {70, 150}, {9, 41});
         list.AddSprite(Find("Stripes"), Affine::Placing({420, 60}, {-1, 1}), {{}, {90, 70}});
       }},
      {"turned",
       [](DrawList& list) {
         Add(list, "Stripes", {100, 10}, {120, 120}, 17);
         Add(list, "Disc", {300, 40}, {150, 90}, 100);
         Add(list, "Stripes", {420, 150}, {60, 60}, -45.5f);
         // A rock that bounces leans by a few degrees, and a mirrored one the other way.
         Add(list, "Stripes", {200, 110}, {80.5f, 85}, 2.5f);
         Add(list, "Disc", {380, 5}, {95, 95}, -3.2f, Color::FromRgb(0xa0c0ff));
         list.AddSprite(Find("Stripes"), Affine::Placing({300, 120}, {-1.2f, 1}, 1.5f), {{}, {70, 70}});
         list.AddSector(Find("Disc"), {}, {{20, 120}, {80, 80}}, 30, 250);
       }},
      {"turned by a little more, each vector reading four rows of texels",
       [](DrawList& list) {
         Add(list, "Stripes", {20, 20}, {100, 100}, 12);
         Add(list, "Disc", {150, 10}, {90, 120}, -10, Color::FromRgb(0xffd0a0));
         Add(list, "Stripes", {330, 60}, {110, 110}, 169);
         Add(list, "Stripes", {400, 30}, {64, 64}, 20);
       }},
      {"tinted, translucent, added and filled",
       [](DrawList& list) {
         list.AddRect({}, {{0, 0}, {480, 100}}, Color::FromRgb(0x336699));
         Add(list, "Stripes", {20, 10}, {140, 140}, 0, Color::FromRgb(0xff8040));
         Add(list, "Glass", {100, 40}, {150, 150});
         Add(list, "Disc", {200, 20}, {120, 120}, 12, Color::White().WithAlpha(0.6f));
         Add(list, "Disc", {260, 60}, {120, 120}, 0, {Color::FromRgb(0x80ff80), Blend::Additive});
         Add(list, "Disc", {330, 30}, {100, 100}, 0, {Color::FromRgb(0x202020), Blend::Silhouette});
         list.AddRect({}, {{380.5f, 10.5f}, {60, 170}}, Color::FromRgb(0xffffff).WithAlpha(0.3f));
       }},
      {"clipped, sliced and tiled",
       [](DrawList& list) {
         list.PushClip({}, {{35, 25}, {300, 130}});
         Add(list, "Stripes", {10, 10}, {200, 200}, 8);
         list.AddTiled(Find("Disc"), {}, {{150, 0}, {250, 200}}, {37, 37});
         list.PopClip();
         list.AddSliced(Find("Frame"), {}, {{330, 20}, {140, 170}}, {}, 0.5f);
       }},
      {"small textures of their own, read up to their last texel",
       [](DrawList& list) {
         const auto checks =
             TextureOf({9, 5}, [](int x, int y) -> Pixel { return (x + y) % 2 ? 0xff20c040 : 0x80402010; });
         const auto line = std::make_shared<Texture>(Vector2Int{1, 7}, Color::FromRgb(0xe0e0ff));
         list.AddTexture(checks, {}, {{10.5f, 10.5f}, {200, 120}});
         list.AddTexture(checks, Affine::Placing({300, 30}, {1, 1}, 2), {{}, {150, 100}});
         list.AddTexture(checks, Affine::Placing({250, 100}, {1, 1}, 40), {{}, {60, 60}});
         list.AddTexture(line, {}, {{420, 20}, {30, 160}}, Color::White().WithAlpha(0.7f));
       }},
      {"pictures at their own size, on whole pixels and between them",
       [](DrawList& list) {
         // A margin of a texel around each, as the atlas keeps them. Every texel differs from its
         // neighbours, so that reading the wrong one shows; some are clear or faint.
         const auto page = TextureOf({40, 32}, [](int x, int y) -> Pixel {
           const auto level = static_cast<Pixel>((x * 53 + y * 97) % 256);
           return (x + 2 * y) % 7 == 0 ? 0 : (x + y) % 5 == 0 ? 0x40201008 : 0xff000000 | level << 16 | (255 - level);
         });
         const AtlasRegion picture{page, {{1, 1}, {37, 23}}}, narrow{page, {{1, 26}, {5, 4}}};
         const auto add = [&](const AtlasRegion& region, Vector2 at, Vector2 scale = {1, 1}, Paint paint = {}) {
           list.AddRegion(region, Affine::Placing(at, scale), {{}, region.texels.size}, paint);
         };
         add(picture, {10, 10});
         add(picture, {60, 10.5f});
         add(picture, {110.5f, 10});
         add(picture, {160, 10}, {2.5f, 1});
         add(picture, {260, 10}, {1, 1.5f});
         add(picture, {10, 60}, {1, 1}, Color::FromRgb(0xffa060).WithAlpha(0.7f));
         add(picture, {60, 60.25f}, {1, 1}, Color::FromRgb(0x60a0ff));
         add(picture, {147, 60}, {-1, 1});
         add(narrow, {200, 60});
         add(narrow, {210, 60.5f});
         // Covered in part, so that their rows are painted in runs that start within them.
         add(picture, {300, 100});
         add(picture, {340, 100.5f});
         list.AddRect({}, {{311, 90}, {50, 100}}, Color::FromRgb(0x404040));
       }},
      {"pictures at their own size at the edges of their page and of the picture",
       [](DrawList& list) {
         const auto page = TextureOf({24, 20}, [](int x, int y) -> Pixel {
           const auto level = static_cast<Pixel>((x * 71 + y * 37) % 256);
           return (x * 3 + y) % 11 == 0 ? 0 : 0xff000000 | level << 8 | (255 - level) << 16;
         });
         const auto add = [&](const Rect& texels, Vector2 at, Vector2 scale = {1, 1}) {
           list.AddRegion({page, texels}, Affine::Placing(at, scale), {{}, texels.size}, {});
         };
         // Flush with the last column and row, one texel wide or high, and the whole page.
         add({{14, 10}, {10, 10}}, {10, 10});
         add({{14, 10}, {10, 10}}, {30, 10.5f});
         add({{23, 0}, {1, 20}}, {50, 10});
         add({{0, 19}, {24, 1}}, {60, 10});
         add({{0, 19}, {24, 1}}, {60, 20.5f});
         add({{}, {24, 20}}, {90, 10});
         add({{2, 2}, {20, 16}}, {130, 30}, {1, -1});
         // Over the picture's edges, its first rows and columns and its last.
         add({{2, 2}, {20, 16}}, {-7, -5});
         add({{2, 2}, {20, 16}}, {-7.5f, 100});
         add({{2, 2}, {20, 16}}, {470, 190});
         add({{2, 2}, {20, 16}}, {300, -9.5f});
       }},
      {"shrunk by less than half, between pixels, tinted, mirrored and covered in part",
       [](DrawList& list) {
         // Every texel differs from its neighbours, and some runs of them are clear.
         const auto page = TextureOf({96, 64}, [](int x, int y) -> Pixel {
           const auto level = static_cast<Pixel>((x * 41 + y * 67) % 256);
           return (x / 9 + y / 7) % 4 == 0 ? 0 : 0xff000000 | level << 16 | (255 - level) << 8 | (x * 7 % 256);
         });
         const auto corner = TextureOf({20, 12}, [](int x, int y) -> Pixel {
           return 0xc0000000 | static_cast<Pixel>(x * 12) << 8 | static_cast<Pixel>(y * 20);
         });
         const Color orange = Color::FromRgb(0xffa060);
         const std::tuple<Vector2, float, Paint> shrunk[] = {
             {{2.6f, 28.3f}, 1.6f, {}},
             {{5.3f, 4.7f}, 1.15f, {}},
             {{100.6f, 3.2f}, 1.3f, orange},
             {{190.25f, 6.5f}, 1.7f, {}},
             {{260.8f, 2.1f}, 1.95f, orange.WithAlpha(0.6f)},
             {{330.4f, 90.6f}, 1.41f, {}},
             {{20.7f, 100.3f}, 1.05f, {}},
             {{190.1f, 120.9f}, 1.6f, orange},
         };
         for (const auto& [at, by, paint] : shrunk) {
           list.AddTexture(page, Affine::Placing(at), {{}, Vector2(page->Size()) / by}, paint);
         }
         list.AddTexture(page, Affine::Placing({460.5f, 130.4f}, {-1, 1}), {{}, Vector2(page->Size()) / 1.3f});
         // Read up to the last texel of the texture's last row.
         list.AddTexture(corner, Affine::Placing({430.5f, 10.25f}), {{}, Vector2(corner->Size()) / 1.5f});
         // Opaque covers cut the rows of those beneath into runs: some rows of a band show the middle of
         // a quad's row first, and later ones more of it to both sides.
         list.AddRect({}, {{35, 14}, {40, 10}}, Color::FromRgb(0x404040));
         list.AddRect({}, {{0, 36}, {45, 4}}, Color::FromRgb(0x404040));
         list.AddRect({}, {{108, 0}, {25, 44}}, Color::FromRgb(0x205020));
         list.AddRect({}, {{370, 96}, {60, 5}}, Color::FromRgb(0x502020));
         list.AddRect({}, {{200, 140}, {13, 30}}, Color::FromRgb(0x202050));
       }},
      {"opaque quads over others, covering whole tiles and parts of them",
       [](DrawList& list) {
         list.AddTiled(Find("Stripes"), {}, {{0, 0}, {480, 200}}, {61.3f, 61.3f});
         for (int i = 0; i < 12; ++i) {
           Add(list, i % 3 ? "Stripes" : "Disc", {i * 37.3f, 13.7f + (i % 4) * 29.1f}, {70.5f, 90.25f});
           Add(list, "Glass", {i * 37.3f + 20, 50}, {40, 40});
         }
         Add(list, "Stripes", {33.3f, 17.7f}, {160.2f, 150.6f});
         list.AddRect({}, {{250.5f, 40.5f}, {180, 120}}, Color::FromRgb(0x404040));
         Add(list, "Disc", {300, 60}, {64, 64});
         // Turned ones cover the upright box that fits inside them.
         Add(list, "Stripes", {380, 20}, {90, 110}, 3);
         Add(list, "Stripes", {150, 60}, {80, 80}, 35);
       }},
  };

  for (const auto& [name, fill] : cases) {
    DrawList list;
    list.Begin({480, 200}, Color::FromRgb(0x2c2144));
    fill(list);
    Texture expected(list.Size());
    before::PaintInto(expected, list);
    std::optional<Texture> widest;
    for (const std::string_view path : PainterPaths()) {
      UsePainterPath(path);
      Texture painted(list.Size());
      PaintInto(painted, list);
      const PictureDifference difference = DifferenceOf(painted, expected);
      EXPECT_LT(difference.mean, 1) << name << ", " << path;
      EXPECT_LE(difference.most, 16) << name << ", " << path;
      // The paths differ in speed alone.
      if (widest) {
        EXPECT_EQ(DifferenceOf(painted, *widest).most, 0) << name << ", " << path;
      } else {
        widest.emplace(std::move(painted));
      }
    }
  }
}

TEST_F(PainterTest, PaintingUpToAQuadAndThenOnFromItGivesThePixelsOfOnePainting) {
  // Each adds a few quads; opaque ones cover parts of the cells of others, whole or in part.
  using Layer = std::function<void(DrawList&)>;
  const std::vector<Layer> layers{
      [](DrawList& list) {
        list.AddTiled(Find("Stripes"), {}, {{0, 0}, {240, 120}}, {61.3f, 61.3f});
      },
      [](DrawList& list) {
        PainterTest::Add(list, "Glass", {20.5f, 10}, {90, 70});
      },
      [](DrawList& list) {
        PainterTest::Add(list, "Stripes", {60.3f, 30.7f}, {100.2f, 70.6f});
      },
      [](DrawList& list) {
        PainterTest::Add(list, "Disc", {5, 40}, {80, 80}, 0, Color::White().WithAlpha(0.6f));
      },
      [](DrawList& list) {
        list.AddRect({}, {{130.5f, 20.5f}, {90, 60}}, Color::FromRgb(0x404040));
      },
      [](DrawList& list) {
        PainterTest::Add(list, "Stripes", {150, 5}, {70, 80}, 30);
      },
      [](DrawList& list) {
        list.PushClip({}, {{40, 0}, {120, 100}});
        PainterTest::Add(list, "Disc", {30, 20}, {90, 90}, 0, {Color::FromRgb(0x80ff80), Blend::Additive});
        list.PopClip();
      },
      [](DrawList& list) {
        PainterTest::Add(list, "Stripes", {2, 1}, {236, 118}, 0, Color::FromRgb(0xff8040));
      },
      [](DrawList& list) {
        PainterTest::Add(list, "Disc", {100, 30}, {60, 60}, -12);
      },
  };
  const auto listOf = [&](size_t count) {
    DrawList list;
    list.Begin({240, 120}, Color::FromRgb(0x2c2144));
    for (size_t layer = 0; layer < count; ++layer) layers[layer](list);
    return list;
  };
  const auto painted = [](const DrawList& list) {
    Texture picture(list.Size());
    PaintInto(picture, list);
    return picture;
  };
  // The whole picture, and boxes that start and end between the cells of a row.
  const std::vector<DrawList::Clip> clips{{{0, 0}, {240, 120}}, {{3, 5}, {77, 50}}, {{131, 40}, {181, 111}}};
  const DrawList list = listOf(layers.size());
  const auto differing = [](const Texture& painted, const Texture& expected, const DrawList::Clip& clip,
                            Pixel outside) {
    int count = 0;
    for (int y = 0; y < painted.Height(); ++y) {
      for (int x = 0; x < painted.Width(); ++x) {
        count += painted.Row(y)[x] != (clip.Contains({x, y}) ? expected.Row(y)[x] : outside);
      }
    }
    return count;
  };

  constexpr Pixel kUntouched = 0xff123456;
  for (const std::string_view path : PainterPaths()) {
    UsePainterPath(path);
    const Texture whole = painted(list);
    for (size_t count = 0; count <= layers.size(); ++count) {
      // Quads beyond the first go, opaque ones too, leave what it paints as if they were not there.
      const DrawList lower = listOf(count);
      const size_t split = lower.Quads().size();
      const Texture beneath = painted(lower);
      for (const DrawList::Clip& clip : clips) {
        Texture picture(list.Size(), Color::FromRgb(0x123456));
        const PaintArea below{clip, 0, split};
        PaintInto(picture, list, std::span(&below, 1));
        EXPECT_EQ(differing(picture, beneath, clip, kUntouched), 0) << path << ", below " << split;
        // The rest in two goes, parted in the middle of what is left.
        const size_t middle = split + (list.Quads().size() - split) / 2;
        const PaintArea above[] = {{clip, split, middle}, {clip, middle}};
        for (const PaintArea& area : above) PaintInto(picture, list, std::span(&area, 1));
        EXPECT_EQ(differing(picture, whole, clip, kUntouched), 0) << path << ", from " << split;
      }
    }
  }
}

TEST_F(PainterTest, AWatchedPaintingTellsOfRowsOnceEachWhenTheyHoldTheirPixels) {
  // Tall enough for several slices of rows, and wide enough for the helpers to join in.
  constexpr Vector2Int kSize{480, 1100};
  DrawList list;
  list.Begin(kSize, Color::FromRgb(0x2c2144));
  list.AddTiled(Find("Stripes"), {}, {{0, 0}, {480, 1100}}, {61.3f, 61.3f});
  for (int at = 0; at < 12; ++at) {
    Add(list, at % 2 ? "Disc" : "Glass", {20.5f + at * 31.7f, 15.2f + at * 90.1f}, {120, 90}, at * 7.0f);
  }
  Texture whole(kSize);
  PaintInto(whole, list);

  struct Case {
    const char* name;
    DrawList::Clip area;
    // Whether the painting of the area is into the watched picture.
    bool isWatched;
    bool isTold;
  };
  const Case cases[] = {
      {"the whole picture", {{0, 0}, kSize}, true, true},
      {"more than half, between slices", {{7, 150}, {480, 1050}}, true, true},
      {"less than half", {{0, 100}, {480, 500}}, true, false},
      {"another picture", {{0, 0}, kSize}, false, false},
  };
  for (const Case& test : cases) {
    Texture picture(kSize, Color::FromRgb(0x123456));
    const Texture untouched(kSize, Color::FromRgb(0x123456));
    Texture other(kSize);
    std::vector<Texture::Rows> told;
    const std::thread::id caller = std::this_thread::get_id();
    {
      const RowsWatch watch(picture, [&](Texture::Rows rows) {
        EXPECT_EQ(std::this_thread::get_id(), caller) << test.name;
        told.push_back(rows);
        // Those rows hold the whole painting's pixels in the area, and nothing else changed there.
        for (int y = std::max(rows.first, test.area.min.y); y < std::min(rows.end, test.area.max.y); ++y) {
          for (int x = 0; x < kSize.x; ++x) {
            ASSERT_EQ(picture.Row(y)[x], (test.area.Contains({x, y}) ? whole : untouched).Row(y)[x])
                << test.name << " at " << x << ", " << y;
          }
        }
      });
      PaintInto(test.isWatched ? picture : other, list, std::span(&test.area, 1));
    }
    // Told once each, of rows side by side that hold the whole area.
    ASSERT_EQ(!told.empty(), test.isTold) << test.name;
    if (told.empty()) continue;
    std::ranges::sort(told, {}, &Texture::Rows::first);
    for (size_t index = 1; index < told.size(); ++index) {
      EXPECT_EQ(told[index].first, told[index - 1].end) << test.name;
    }
    EXPECT_LE(0, told.front().first) << test.name;
    EXPECT_LE(told.front().first, test.area.min.y) << test.name;
    EXPECT_GE(told.back().end, test.area.max.y) << test.name;
    EXPECT_LE(told.back().end, kSize.y) << test.name;
  }
  // A painting after the watch has ended is not told of.
  Texture picture(kSize);
  bool isTold = false;
  {
    const RowsWatch watch(picture, [&](Texture::Rows) { isTold = true; });
  }
  PaintInto(picture, list);
  EXPECT_FALSE(isTold);
}

TEST_F(PainterTest, ASmallAreaDeepInSeeThroughQuadsIsSharedAmongTheHelpers) {
  // Whether a helper was woken shows in the crew only while none has been: each test runs in a
  // process of its own under ctest.
  if (PainterCrew().Started() > 0) GTEST_SKIP() << "an earlier test in this process woke the painter's helpers";
  // A helper is woken only for a core of its own.
  if (std::thread::hardware_concurrency() < 2) GTEST_SKIP() << "this machine has one core";
  // A burst of dust over a landing: a tenth of the window, each pixel under dozens of quads. Painted
  // alone, it takes as long as a frame of a walk.
  constexpr Vector2Int kSize{540, 960};
  DrawList list;
  list.Begin(kSize, Color::FromRgb(0x2c2144));
  for (int at = 0; at < 40; ++at) {
    Add(list, "Glass", {150.5f + static_cast<float>(at % 5) * 3.1f, 560.2f - static_cast<float>(at % 7) * 2.3f},
        {240, 240}, static_cast<float>(at) * 9);
  }
  Texture picture(kSize);
  const DrawList::Clip area{{140, 300}, {420, 640}};
  PaintInto(picture, list, std::span(&area, 1));
  EXPECT_GT(PainterCrew().Started(), 0);
}

TEST_F(PainterTest, TheWorkOfAreasCountsTheirPixelsOnceAndThoseOfEachQuadOnThemOnceMore) {
  // The measure by which the painter wakes its helpers, and in which a frame of several goes tells each
  // the work of all: the goes' work, each measured apart, adds up to what the frame paints.
  constexpr Vector2Int kSize{96, 64};
  constexpr int64_t kPixels = int64_t{kSize.x} * kSize.y;
  const auto page =
      TextureOf({40, 32}, [](int x, int y) -> Pixel { return 0xff000000 | static_cast<Pixel>(x * 5 + y); });
  DrawList list;
  list.Begin(kSize, Color::FromRgb(0x2c2144));
  list.AddRect({}, {{}, Vector2(kSize)}, Color::FromRgb(0x336699));
  // At its own size on whole pixels, its texels shown as they are, and between pixels, filtered: 32
  // columns and 16 rows each, from column 10 and from column 50.
  const AtlasRegion picture{page, {{1, 1}, {32, 16}}};
  list.AddRegion(picture, Affine::Placing({10, 20}), {{}, {32, 16}}, {});
  list.AddRegion(picture, Affine::Placing({50.5f, 20}), {{}, {32, 16}}, {});
  constexpr int64_t kAsTheyAre = 32 * 16 / 4, kFiltered = 32 * 16;

  const DrawList::Clip left{{0, 0}, {48, 64}}, right{{48, 0}, {96, 64}};
  const struct {
    const char* name;
    std::vector<PaintArea> areas;
    int64_t work;
  } cases[] = {
      {"the whole picture", {{{{}, kSize}}}, 2 * kPixels + kAsTheyAre + kFiltered},
      {"its left half", {{left}}, kPixels + kAsTheyAre},
      {"its right half", {{right}}, kPixels + kFiltered},
      {"both halves", {{left}, {right}}, 2 * kPixels + kAsTheyAre + kFiltered},
      {"the quads from the second up", {{{{}, kSize}, 1}}, kPixels + kAsTheyAre + kFiltered},
      {"the first quad alone, and beyond the picture", {{{{-50, -50}, {200, 200}}, 0, 1}}, 2 * kPixels},
  };
  for (const auto& [name, areas, work] : cases) EXPECT_EQ(PaintWorkOf(list, areas), work) << name;
}

TEST_F(PainterTest, RowsOfAnyLengthPaintTheirPixelsAndNoneBeyond) {
  // Translucent texels that differ from their neighbours; blue is the same in all, so every pixel
  // painted over the untouched colour changes.
  const auto page = TextureOf({48, 10}, [](int x, int y) -> Pixel {
    return 0x80000000 | static_cast<Pixel>(x * 11 % 128) << 16 | static_cast<Pixel>(y * 23 % 128) << 8 | 0x40;
  });
  constexpr Vector2Int kSize{80, 24};
  constexpr Pixel kUntouched = 0xff123456;
  constexpr int kRows = 6;
  // Each row holds as many whole vectors and as many pixels left over as its length gives. Three
  // quads of `length` pixels across and six rows: shrunk between pixels, at their own size, and
  // stretched downwards, which keeps its rows filtered across.
  for (int length = 1; length <= 33; ++length) {
    DrawList list;
    list.Begin(kSize, Color::FromRgb(0x123456));
    list.AddRect({}, {{}, Vector2(kSize)}, Color::FromRgb(0x123456));
    const float across = static_cast<float>(length);
    const Paint tint = length % 2 ? Paint{} : Paint{Color::FromRgb(0xffa060)};
    list.AddRegion({page, {{1, 1}, {across * 1.3f, 8}}}, Affine::Placing({10.4f, 1.3f}), {{}, {across, kRows}}, tint);
    list.AddRegion({page, {{1, 1}, {across, kRows}}}, Affine::Placing({10, 9}), {{}, {across, kRows}}, tint);
    list.AddRegion({page, {{1, 1}, {across, 3}}}, Affine::Placing({20.6f, 16.5f}), {{}, {across, kRows}}, tint);
    std::optional<Texture> widest;
    for (const std::string_view path : PainterPaths()) {
      UsePainterPath(path);
      Texture picture(kSize, Color::FromRgb(0x123456));
      const PaintArea above{{{}, kSize}, 1};
      PaintInto(picture, list, std::span(&above, 1));
      int changed = 0;
      for (int y = 0; y < kSize.y; ++y) {
        for (int x = 0; x < kSize.x; ++x) changed += picture.Row(y)[x] != kUntouched;
      }
      EXPECT_EQ(changed, 3 * kRows * length) << path << ", " << length << " pixels";
      if (widest) {
        EXPECT_EQ(DifferenceOf(picture, *widest).most, 0) << path << ", " << length << " pixels";
      } else {
        widest.emplace(std::move(picture));
      }
    }
  }
}

TEST_F(PainterTest, AnAreaShowsWhatLiesBeneathAnOpaqueQuadWhereverTheQuadFallsShortOfIt) {
  const auto page = TextureOf({30, 20}, [](int x, int y) -> Pixel {
    return 0x90000000 | static_cast<Pixel>(x * 13 % 144) << 16 | static_cast<Pixel>(y * 29 % 144) << 8 | 0x30;
  });
  DrawList list;
  list.Begin({80, 64}, Color::FromRgb(0x2c2144));
  list.AddTexture(page, Affine::Placing({3.3f, 2.6f}), {{}, {70, 58}});
  list.AddRect({}, {{24, 33}, {32, 15}}, Color::FromRgb(0x404040));
  list.AddTexture(page, Affine::Placing({30.4f, 36.2f}), {{}, {9, 7}}, Color::FromRgb(0xffa060));
  // The rectangle covers rows 16 to 31 from the top, all but the last of a band, and columns 24 to 56,
  // whole cells. Areas within it, and those that reach a pixel beyond it on any side.
  const DrawList::Clip clips[] = {
      {{24, 16}, {56, 31}}, {{26, 18}, {50, 30}}, {{23, 16}, {56, 31}}, {{24, 15}, {56, 31}},
      {{24, 16}, {57, 31}}, {{24, 16}, {56, 32}}, {{0, 0}, {80, 64}},
  };
  constexpr Pixel kUntouched = 0xff123456;
  for (const std::string_view path : PainterPaths()) {
    UsePainterPath(path);
    Texture whole(list.Size());
    PaintInto(whole, list);
    for (const DrawList::Clip& clip : clips) {
      Texture picture(list.Size(), Color::FromRgb(0x123456));
      const PaintArea area{clip};
      PaintInto(picture, list, std::span(&area, 1));
      int differing = 0;
      for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 80; ++x) {
          differing += picture.Row(y)[x] != (clip.Contains({x, y}) ? whole.Row(y)[x] : kUntouched);
        }
      }
      EXPECT_EQ(differing, 0) << path << ", " << clip.min.x << " " << clip.min.y << " " << clip.max.x << " "
                              << clip.max.y;
    }
  }
}

TEST_F(PainterTest, APlainColourHidesWhatIsBeneathOnlyWhereTheTexelItShowsIsOpaque) {
  // Texels that meet in one point between a translucent texel and an opaque one: the quad shows the
  // one the painter reads there, and only if that one is opaque may it leave out what lies beneath.
  const auto page = TextureOf({2, 2}, [](int x, int) -> Pixel { return x == 0 ? 0x80402010 : 0xff20c040; });
  for (const Vector2 point : {Vector2{1.2f, 0.5f}, Vector2{1.8f, 1.5f}, Vector2{0.6f, 0.5f}}) {
    DrawList list;
    list.Begin({40, 24}, Color::FromRgb(0x2c2144));
    list.AddRect({}, {{0, 0}, {40, 24}}, Color::FromRgb(0x336699));
    list.AddRegion({page, {point, {}}}, {}, {{3.5f, 2}, {30, 17}}, {});
    // Whatever the target held before, a whole painting gives the same picture.
    for (const std::string_view path : PainterPaths()) {
      UsePainterPath(path);
      Texture onBlack(list.Size(), Color::Black()), onWhite(list.Size(), Color::White());
      PaintInto(onBlack, list);
      PaintInto(onWhite, list);
      EXPECT_EQ(DifferenceOf(onBlack, onWhite).most, 0) << path << " at " << point.x << ", " << point.y;
    }
  }
}

TEST_F(PainterTest, AClipShowsThePixelsThatAQuadOverItsAreaCovers) {
  // Edges on the centres of pixels, at odd and even columns and rows, and between centres: a clip
  // that rounded them its own way cut a column or a row off a quad that lies in it, or let one more of
  // a quad beyond it through.
  constexpr Vector2Int kSize{48, 40};
  for (const Vector2 corner : {Vector2{11.5f, 9.5f}, Vector2{10.5f, 10.5f}, Vector2{11.25f, 9.75f}, Vector2{12, 9}}) {
    const Rect area{corner, {17, 16}};
    const auto painted = [&](bool isClipped) {
      DrawList list;
      list.Begin(kSize, Color::FromRgb(0x2c2144));
      if (isClipped) {
        list.PushClip({}, area);
        list.AddRect({}, {{}, Vector2(kSize)}, Color::FromRgb(0xffa060));
        list.PopClip();
      } else {
        list.AddRect({}, area, Color::FromRgb(0xffa060));
      }
      Texture picture(kSize);
      PaintInto(picture, list);
      return picture;
    };
    EXPECT_EQ(DifferenceOf(painted(true), painted(false)).most, 0) << corner.x << ", " << corner.y;
  }
}

TEST_F(PainterTest, OnlyThePathsOfThisProcessorCanBeChosen) {
  const std::vector<std::string_view> paths = PainterPaths();
  ASSERT_FALSE(paths.empty());
  EXPECT_EQ(paths.back(), "portable");
  EXPECT_THROW(UsePainterPath("punch cards"), std::invalid_argument);
}

}  // namespace
