// A dungeon's frame: a full window of rocks and 300 walking enemies. Building the draw list should
// take at most 2 ms, in at most 50 draw calls. Painting is what a graphics card would do; it is
// measured at three window sizes, and pixman paints the same list beside it as a peer.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

#include "host/animation/animator.h"
#include "host/draw/atlas.h"
#include "host/draw/camera.h"
#include "host/draw/sprite_renderer.h"
#include "host/draw/stage.h"
#include "host/platform/screen.h"
#include "host/raster/painter.h"
#include "host/raster/quad.h"
#include "host/raster/tile_coverage.h"
#include "host/scene/object_template.h"
#include "support/host/host_test.h"
#include "support/host/picture_difference.h"

namespace {

class Cave {
 public:
  explicit Cave(Vector2Int size = Screen::kDefaultSize) {
    Screen::SetWindowSize(size);
    SceneObject& eye = SceneObject::Create("Camera");
    eye.SetPosition({kMiddle + 0.3f, -10});
    eye.AddComponent<Camera>().orthographicSize = 10;
    Place("CaveLight", {}, 1).SetParent(&eye);
    SceneObject& mine = Place("GroundCanyon", kMiddle, 1);
    mine.FindDescendant("Ground")->SetLocalScale({kMiddle * 2.0f, 1});
    mine.FindDescendant("BottomGround")->SetActive(false);

    for (int x = -15; x <= 15; ++x) {
      for (int y = -25; y <= 25; ++y) {
        if (x * x + y * y < 20) continue;
        SceneObject& ore = *Place("Rock", kMiddle + Vector2(x, y), 1.01f).FindDescendant("Ore");
        ore.GetComponent<SpriteRenderer>()->sprite = Sprite::Find("Rocks#OreEmerald");
        ore.SetActive((x * 7 + y * 3) % 11 == 0);
      }
    }
    const char* const kinds[] = {"Mite", "Slime", "Bat", "Scorpion", "Beetle", "Golem"};
    for (int i = 0; i < 300; ++i) {
      SceneObject& enemy = Place(kinds[i % 6], kMiddle + Vector2(i % 15 - 7, i / 15 - 10), 2);
      enemy.GetComponent<Animator>()->SetBool("Moving", true);
      for (SpriteRenderer* part : enemy.GetComponentsInChildren<SpriteRenderer>()) part->color.a = 0;
    }
    for (int frame = 0; frame < 30; ++frame) {
      host.Frame(1.0 / 60);
      Stage::Compose(list);
    }
    // A live frame shows a large sprite coarse until another thread has rasterised it sharp, and how
    // many frames that takes varies from run to run. A screenshot rasterises everything at once, so
    // that the list holds the scene as the game shows it once settled, the same in every run.
    Stage::Screenshot();
    Stage::Compose(list);
  }

  TemporaryFolder data;
  Host host{{.dataFolder = data.Path(), .virtualStart = DateTime()}};
  DrawList list;

 private:
  static constexpr Vector2 kMiddle{40, 50};

  static SceneObject& Place(const std::string& rig, Vector2 position, float scale) {
    SceneObject& object = ObjectTemplate::Load("Prefabs/Rigs/" + rig).Instantiate();
    object.SetPosition({position, 0});
    object.SetLocalScale(Vector3(scale));
    if (SortingGroup* group = object.GetComponent<SortingGroup>())
      group->SetSortingOrder(-8 * static_cast<int>(position.y));
    return object;
  }
};

Vector2Int SizeOf(const benchmark::State& state) {
  return {static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
}

void Animate(benchmark::State& state) {
  Cave cave;
  for (auto _ : state) cave.host.Frame(1.0 / 60);
}

void BuildDrawList(benchmark::State& state) {
  Cave cave;
  for (auto _ : state) Stage::Compose(cave.list);
  state.counters["drawCalls"] = cave.list.Batches().size();
  state.counters["quads"] = cave.list.Quads().size();
}

void PaintWithoutCard(benchmark::State& state) {
  Cave cave(SizeOf(state));
  // PAINTER_PATH=avx2 (or portable) measures a narrower set of instructions than the processor's widest.
  if (const char* path = std::getenv("PAINTER_PATH")) UsePainterPath(path);
  Texture picture(cave.list.Size());
  for (auto _ : state) PaintInto(picture, cave.list);
  state.counters["quads"] = cave.list.Quads().size();
}

// The peer: each quad is one bilinear, transformed composite over the box around it, tinted by a
// solid mask. The same four threads each paint a band of rows.
class PixmanPainter {
 public:
  explicit PixmanPainter(const DrawList& list) : list(list) {}

  void Paint(Texture& target) {
    constexpr int kBands = 4;
    const int height = target.Height();
    std::vector<std::jthread> helpers;
    for (int band = 1; band < kBands; ++band) {
      helpers.emplace_back([&, band] { PaintBand(target, height * band / kBands, height * (band + 1) / kBands); });
    }
    PaintBand(target, 0, height / kBands);
  }

 private:
  static pixman_image_t* Wrap(const Texture& texture, int firstRow, int rows) {
    return pixman_image_create_bits(PIXMAN_a8r8g8b8, texture.Width(), rows,
                                    const_cast<uint32_t*>(texture.Row(firstRow)), texture.Width() * sizeof(Pixel));
  }

  static pixman_color_t ColorOf(Pixel pixel) {
    const auto wide = [pixel](int shift) { return static_cast<uint16_t>((pixel >> shift & 0xff) * 0x101); };
    return {wide(16), wide(8), wide(0), wide(24)};
  }

  void PaintBand(Texture& target, int first, int end) const {
    pixman_image_t* band = Wrap(target, first, end - first);
    const pixman_color_t background = ColorOf(ToPixel(list.Background()));
    const pixman_box32_t whole{0, 0, target.Width(), end - first};
    pixman_image_fill_boxes(PIXMAN_OP_SRC, band, &background, 1, &whole);

    for (const DrawList::Batch& batch : list.Batches()) {
      const int clipTop = std::max(batch.clip.min.y, first), clipBottom = std::min(batch.clip.max.y, end);
      if (clipTop >= clipBottom) continue;
      pixman_region32_t clip;
      pixman_region32_init_rect(&clip, batch.clip.min.x, clipTop - first, batch.clip.max.x - batch.clip.min.x,
                                clipBottom - clipTop);
      pixman_image_set_clip_region32(band, &clip);
      pixman_region32_fini(&clip);
      pixman_image_t* source = Wrap(*batch.texture, 0, batch.texture->Height());
      pixman_image_set_filter(source, PIXMAN_FILTER_BILINEAR, nullptr, 0);
      for (const DrawList::Quad& quad : std::span(list.Quads()).subspan(batch.firstQuad, batch.quadCount)) {
        PaintQuad(band, *batch.texture, source, quad, first);
      }
      pixman_image_unref(source);
    }
    pixman_image_unref(band);
  }

  static pixman_transform_t Transform(const Affine& map) {
    const auto fixed = [](float value) { return pixman_double_to_fixed(value); };
    pixman_transform_t transform{};
    transform.matrix[0][0] = fixed(map.xAxis.x);
    transform.matrix[0][1] = fixed(map.yAxis.x);
    transform.matrix[0][2] = fixed(map.origin.x);
    transform.matrix[1][0] = fixed(map.xAxis.y);
    transform.matrix[1][1] = fixed(map.yAxis.y);
    transform.matrix[1][2] = fixed(map.origin.y);
    transform.matrix[2][2] = pixman_fixed_1;
    return transform;
  }

  // Upright quads read the whole page, since they cover only their own texels. A turned quad's box
  // reaches beyond them, so it reads a picture of its texels alone, clear all around.
  static void PaintQuad(pixman_image_t* band, const Texture& page, pixman_image_t* wholePage,
                        const DrawList::Quad& quad, int top) {
    Corners pixels = quad.pixels;
    for (Vector2& point : pixels) point.y -= top;
    // The pixels the painter paints in the band.
    const PixelBox box =
        QuadRules::PixelsWithin(pixels, {{0, 0}, {pixman_image_get_width(band), pixman_image_get_height(band)}});
    if (box.IsEmpty()) return;
    if (QuadRules::Collapses(pixels)) return;

    const Corners& texels = quad.texels;
    const bool isUpright = QuadRules::IsUpright(pixels);
    pixman_image_t* source = wholePage;
    Vector2 corner{};
    if (!isUpright) {
      const Vector2 low = glm::floor(glm::min(glm::min(texels[0], texels[1]), glm::min(texels[2], texels[3])));
      const Vector2 high = glm::ceil(glm::max(glm::max(texels[0], texels[1]), glm::max(texels[2], texels[3])));
      corner = glm::clamp(low, Vector2{}, Vector2(page.Size() - 1));
      const Vector2Int size = glm::max(Vector2Int(glm::min(high, Vector2(page.Size())) - corner), 1);
      source = pixman_image_create_bits(
          PIXMAN_a8r8g8b8, size.x, size.y,
          const_cast<uint32_t*>(page.Row(static_cast<int>(corner.y))) + static_cast<int>(corner.x),
          page.Width() * sizeof(Pixel));
      pixman_image_set_filter(source, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    }
    // Pixman reads a pixel at its centre, and finds a texel's centre within it as the painter does; it
    // takes the map from pixels to texels counted from their corners, not their centres.
    const Affine toTexels =
        Affine::Placing(Vector2(QuadRules::kCentre) - corner) * QuadRules::PixelsToTexels(pixels, texels);
    const pixman_transform_t transform = Transform(toTexels);
    pixman_image_set_transform(source, &transform);

    pixman_image_t* mask = nullptr;
    if (quad.tint != 0xffffffff) {
      const pixman_color_t tint = ColorOf(quad.tint);
      mask = pixman_image_create_solid_fill(&tint);
      pixman_image_set_component_alpha(mask, true);
    }
    const Vector2Int at = box.min, size = box.max - box.min;
    pixman_image_composite32(PIXMAN_OP_OVER, source, mask, band, at.x, at.y, 0, 0, at.x, at.y, size.x, size.y);
    if (mask) pixman_image_unref(mask);
    if (source != wholePage) pixman_image_unref(source);
  }

  const DrawList& list;
};

// An idle screen repaints many small boxes, such as those around twinkling stars, scattered over the
// whole picture: what painting costs beyond the pixels themselves.
void RepaintSmallAreas(benchmark::State& state) {
  Cave cave(SizeOf(state));
  if (const char* path = std::getenv("PAINTER_PATH")) UsePainterPath(path);
  Texture picture(cave.list.Size());
  std::vector<PaintArea> areas;
  const Vector2Int size = picture.Size();
  for (int at = 0; at < 240; ++at) {
    const Vector2Int corner{(at * 97) % (size.x - 16), (at * 61) % (size.y - 16)};
    const int side = at % 3 == 0 ? 16 : 9;
    areas.push_back({{corner, corner + side}, 0, cave.list.Quads().size()});
  }
  std::ranges::sort(areas, {}, [](const PaintArea& area) { return std::pair{area.clip.min.y, area.clip.min.x}; });
  for (auto _ : state) PaintInto(picture, cave.list, areas);
  state.counters["areas"] = static_cast<double>(areas.size());
}

// The home screen as it idles: wide layers shown at their own size or stretched from narrow pictures
// (a sky from a gradient under a hundred texels wide, a veil shrunk over the whole picture, a faint glow),
// a few turned limbs and small sprites, and each frame only rows of changed tiles painted again, most
// of them from the lowest quad that changed there.
class HomeScreen {
 public:
  explicit HomeScreen(Vector2Int size) : scale(size.x / 1080.0f) {
    list.Begin(size, Color::FromRgb(0x160c24));
    const auto sized = [this](Vector2 value) { return glm::max(glm::round(value * scale), Vector2(1)); };
    // The atlas rasterises a picture at the size it is shown, with its rim around it.
    constexpr float kRims = 2 * QuadRules::kAtlasRim;
    const auto rasterised = [&](Vector2 texels) { return sized(texels - kRims) + kRims; };
    const float height = static_cast<float>(size.y);
    // Laid out from the top left at 1080 pixels across, as the screen's layout places them.
    const auto add = [&](const std::shared_ptr<Texture>& texture, Vector2 topLeft, Vector2 extent, Paint paint = {},
                         float degrees = 0) {
      const Vector2 at = sized(topLeft), side = sized(extent);
      const Rect texels{Vector2(QuadRules::kAtlasRim), Vector2(texture->Size()) - kRims};
      const bool isOpaque = IsOpaque(texture->Row(texture->Height() / 2)[texture->Width() / 2]) &&
                            IsOpaque(texture->Row(QuadRules::kAtlasRim)[QuadRules::kAtlasRim]);
      AtlasRegion region{texture, texels, isOpaque, isOpaque ? texels : Rect{}};
      list.AddRegion(region, Affine::Placing({at.x, height - at.y - side.y}, {1, 1}, degrees), {{}, side}, paint);
      return list.Quads().size() - 1;
    };
    const size_t sky = add(Picture({93, 2717}, Shape::Gradient), {0, 0}, {1080, 1280});
    add(Picture(rasterised({2050, 2050}), Shape::Veil), {-40, -20}, {1190, 1998}, Color::FromRgb(0x160c24));
    add(Picture(rasterised({1026, 1026}), Shape::Disc), {108, 180}, {864, 864}, Color{1, 0.6f, 0.34f, 0.15f});
    const size_t moon = add(Picture(rasterised({311, 311}), Shape::Disc), {395, 270}, {290, 290});
    const size_t cloud = add(Picture(rasterised({442, 112}), Shape::Disc), {100, 610}, {440, 110});
    add(Picture(rasterised({1082, 482}), Shape::Hills), {0, 830}, {1080, 330});
    add(Picture(rasterised({1082, 382}), Shape::Hills), {0, 1000}, {1080, 250});
    add(Picture(rasterised({1082, 762}), Shape::Ground), {0, 1160}, {1080, 760});
    add(Picture(rasterised({337, 434}), Shape::Disc), {620, 830}, {333, 430});
    const size_t beacon = add(Picture(rasterised({152, 152}), Shape::Disc), {660, 1040}, {150, 150},
                              Paint(Color::White(), Blend::Additive));
    // The hero's limbs lean by a few degrees.
    const auto limb = Picture(rasterised({250, 250}), Shape::Disc);
    for (const float degrees : {2.0f, -3.0f, 5.0f, -9.0f}) add(limb, {200, 1100}, {195, 200}, {}, degrees);
    const auto button = Picture(rasterised({502, 202}), Shape::Ground);
    for (int piece = 0; piece < 3; ++piece)
      add(button, {290, 1480 + piece * 4.0f}, {500, 200}, Color::FromRgb(0xf0e0d0));

    // Rows of the window's tiles: the button and the hero from the bottom of the stack, what moves from itself.
    const auto changed = [&](Vector2 topLeft, Vector2 bottomRight, size_t first) {
      const auto [low, high] = TileCoverage::TilesOf({Vector2Int(sized(topLeft)), Vector2Int(sized(bottomRight))});
      for (int row = low.y; row <= high.y; ++row) {
        const DrawList::Clip tiles{TileCoverage::PixelsOf({low.x, row}).min, TileCoverage::PixelsOf({high.x, row}).max};
        areas.push_back({Intersection(tiles, {{}, size}), first});
      }
    };
    changed({290, 1480}, {790, 1684}, 0);
    changed({280, 1100}, {440, 1300}, 0);
    changed({395, 250}, {685, 580}, moon);
    changed({96, 606}, {130, 720}, cloud);
    changed({530, 606}, {560, 720}, cloud);
    changed({660, 1040}, {810, 1190}, beacon);
    // Twinkling stars.
    for (int star = 0; star < 60; ++star) {
      const Vector2 at{static_cast<float>((star * 389) % 1060), static_cast<float>((star * 211) % 820)};
      changed(at, at + 8.0f, sky);
    }
    std::ranges::sort(areas, {}, [](const PaintArea& area) { return std::pair{area.clip.min.y, area.clip.min.x}; });
  }

  DrawList list;
  std::vector<PaintArea> areas;

 private:
  enum class Shape { Gradient, Veil, Disc, Hills, Ground };

  // Premultiplied, as the atlas keeps them. A quad shows all but the outermost texels, as it shows a
  // picture in the atlas.
  static std::shared_ptr<Texture> Picture(Vector2 extent, Shape shape) {
    const Vector2Int size(extent);
    auto texture = std::make_shared<Texture>(size);
    for (int y = 0; y < size.y; ++y) {
      for (int x = 0; x < size.x; ++x) {
        const Vector2 share = QuadRules::CentreOf(x, y) / Vector2(size);
        const float u = share.x, v = share.y;
        const float dx = u - 0.5f, dy = v - 0.5f, reach = std::sqrt(dx * dx + dy * dy) * 2;
        float alpha = 1;
        switch (shape) {
          case Shape::Gradient: break;
          case Shape::Veil: alpha = std::clamp(reach - 0.4f, 0.0f, 1.0f); break;
          case Shape::Disc: alpha = std::clamp((1 - reach) * 8, 0.0f, 1.0f); break;
          case Shape::Hills: alpha = std::clamp((v - 0.35f - 0.2f * std::sin(u * 9)) * 20, 0.0f, 1.0f); break;
          case Shape::Ground: break;
        }
        texture->Row(y)[x] =
            ToPixel(Color{0.3f + 0.5f * v, 0.2f + 0.3f * u, 0.5f + 0.4f * std::sin(x * 0.05f + y * 0.03f), alpha});
      }
    }
    return texture;
  }

  float scale;
};

void RepaintHomeScreen(benchmark::State& state) {
  HomeScreen home(SizeOf(state));
  if (const char* path = std::getenv("PAINTER_PATH")) UsePainterPath(path);
  Texture picture(home.list.Size());
  PaintInto(picture, home.list);
  for (auto _ : state) PaintInto(picture, home.list, home.areas);
  int64_t pixels = 0;
  for (const PaintArea& area : home.areas) pixels += area.clip.PixelCount();
  state.counters["areas"] = static_cast<double>(home.areas.size());
  state.counters["pixels"] = static_cast<double>(pixels);
}

void PaintWithPixman(benchmark::State& state) {
  Cave cave(SizeOf(state));
  Texture picture(cave.list.Size());
  PixmanPainter pixman(cave.list);
  for (auto _ : state) pixman.Paint(picture);

  // How far the peer's picture lies from ours, in levels a channel. Its tint is a mask by channel, which
  // darkens less beneath a coloured tint such as the vignette's; elsewhere the two pictures agree.
  Texture ours(cave.list.Size());
  PaintInto(ours, cave.list);
  state.counters["meanLevelsFromOurs"] = DifferenceOf(ours, picture).mean;
}

// Walking in a mine, most of the painted pixels are upright pictures shown 1.15 to 1.7 times smaller
// than they were rasterised, between pixels; a third are tinted. A window of them, each pixel under
// four or five boxes of them, measures those rows alone.
void PaintShrunkPictures(benchmark::State& state) {
  const Vector2Int size = SizeOf(state);
  if (const char* path = std::getenv("PAINTER_PATH")) UsePainterPath(path);
  // A disc of varied opaque texels with a translucent rim, clear around it, as sprites are.
  auto disc = std::make_shared<Texture>(Vector2Int{128, 128});
  for (int y = 0; y < 128; ++y) {
    for (int x = 0; x < 128; ++x) {
      const float distance = std::hypot(x - 63.5f, y - 63.5f);
      const auto level = static_cast<Pixel>((x * 5 + y * 3) % 128);
      disc->Row(y)[x] = distance < 58   ? 0xff000000 | (level + 64) << 16 | (191 - level) << 8 | level
                        : distance < 62 ? 0x80402010
                                        : 0;
    }
  }
  DrawList list;
  list.Begin(size, Color::FromRgb(0x201810));
  const float shrunk[] = {1.3f, 1.7f, 1.15f};
  const float spacing = 64 * std::sqrt(0.5f);
  int index = 0;
  for (float y = -40.3f; y < size.y; y += spacing) {
    for (float x = -40.7f; x < size.x; x += spacing, ++index) {
      const float by = shrunk[index % 3];
      const Paint paint = index % 3 == 1 ? Paint{Color::FromRgb(0xffc890)} : Paint{};
      list.AddTexture(disc, Affine::Placing({x + 0.37f * (index % 5), y + 0.21f * (index % 7)}),
                      {{}, Vector2{128, 128} / by}, paint);
    }
  }
  Texture picture(size);
  for (auto _ : state) PaintInto(picture, list);
  state.counters["quads"] = static_cast<double>(list.Quads().size());
}

// The first frame that shows a large picture counts its texels that are not clear, all of them: the
// largest that a pod's landing shows at 1080x1920 is of 1450x1450 texels, a disc of varied ones.
void CountLargePicture(benchmark::State& state) {
  constexpr int kSide = 1450;
  Texture picture({kSide, kSide});
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      const float distance = std::hypot(x - kSide / 2.0f, y - kSide / 2.0f);
      picture.Row(y)[x] = distance < kSide * 0.45f && (x * 7 + y * 3) % 11 != 0 ? 0xff302010 : 0;
    }
  }
  std::vector<TileCoverage::Sum> sums(static_cast<size_t>(kSide + 1) * (kSide + 1));
  for (auto _ : state) {
    TileCoverage::Count(picture, {}, picture.Size() - 1, sums.data());
    benchmark::DoNotOptimize(sums.data());
    benchmark::ClobberMemory();
  }
}

void AtThreeSizes(benchmark::internal::Benchmark* benchmark) {
  benchmark->Args({540, 960})->Args({720, 1280})->Args({1080, 1920});
  benchmark->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
}

}  // namespace

BENCHMARK(Animate)->Unit(benchmark::kMillisecond);
BENCHMARK(BuildDrawList)->Unit(benchmark::kMillisecond);
BENCHMARK(PaintWithoutCard)->Apply(AtThreeSizes);
BENCHMARK(RepaintSmallAreas)->Apply(AtThreeSizes);
BENCHMARK(RepaintHomeScreen)->Apply(AtThreeSizes);
BENCHMARK(PaintShrunkPictures)->Apply(AtThreeSizes);
BENCHMARK(PaintWithPixman)->Apply(AtThreeSizes);
BENCHMARK(CountLargePicture)->Unit(benchmark::kMicrosecond)->UseRealTime();

BENCHMARK_MAIN();
