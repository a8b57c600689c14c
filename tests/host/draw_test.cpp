#include <fmt/format.h>

#include <chrono>
#include <functional>
#include <optional>
#include <set>
#include <thread>

#include "host/draw/atlas.h"
#include "host/draw/camera.h"
#include "host/draw/costume.h"
#include "host/draw/font_finder.h"
#include "host/draw/particles.h"
#include "host/draw/picture_files.h"
#include "host/draw/ready_sprites.h"
#include "host/draw/sprite_by_cell.h"
#include "host/draw/sprite_renderer.h"
#include "host/draw/stage.h"
#include "host/platform/screen.h"
#include "host/raster/changed_tiles.h"
#include "host/raster/painter.h"
#include "host/raster/repainter.h"
#include "host/scene/object_template.h"
#include "host/widgets/ready_images.h"
#include "support/host/host_test.h"

namespace {

constexpr Pixel kWhitePixel = 0xffffffff;

class DrawTest : public HostTest {
 protected:
  DrawTest() {
    WriteSprite("Block", "", R"(<rect width="128" height="128" fill="#fff"/>)");
    WriteSprite("Disc", "", R"(<circle cx="64" cy="64" r="50" fill="#fff"/>)");
    WriteSprite(
        "Frame", R"(data-border="32 32 32 32" data-pivot="0 0")",
        R"(<rect width="128" height="128" fill="#f00"/><rect x="32" y="32" width="64" height="64" fill="#00f"/>)");
  }

  void WriteSprite(std::string_view name, std::string_view attributes, std::string_view body) {
    WriteAsset(fmt::format("SpriteAtlases/Test/{}.svg", name),
               fmt::format(R"(<svg width="128" height="128" {}>{}</svg>)", attributes, body));
  }

  // One cell takes 96 pixels.
  Camera& AddCamera(std::string_view background = "#000") {
    return *Spawn(fmt::format(R"({{"position": [0, 0, -10], "Camera": {{"background": "{}"}}}})", background))
                .GetComponent<Camera>();
  }

  static std::string ColorAt(const Camera& camera, Vector2 world) {
    return Stage::Screenshot()->ColorAt(Vector2(camera.WorldToScreenPoint({world, 0}))).ToHex();
  }

  static Texture Painted(const DrawList& list) {
    Texture picture(list.Size());
    PaintInto(picture, list);
    return picture;
  }

  // A sprite kept ahead, at so many cells across on a camera of 96 pixels a cell: a live frame, which
  // would put off a sprite this large, finds it as sharp as a still picture makes its twin at once.
  static void ExpectMadeAhead(const std::string& kept, const std::string& twin, float cells, bool silhouette) {
    SCOPED_TRACE(cells);
    constexpr float kPixelsPerCell = 96;
    const float pixelsPerUnit = kPixelsPerCell * cells / Sprite::kUnitsPerCell;
    Atlas::BeginPicture(true);
    const Vector2 live = Atlas::Find(*Sprite::Find("Test#" + kept), pixelsPerUnit, silhouette).texels.size;
    Atlas::BeginPicture(false);
    const Vector2 still = Atlas::Find(*Sprite::Find("Test#" + twin), pixelsPerUnit, silhouette).texels.size;
    EXPECT_GE(still.x, 128);
    EXPECT_EQ(live, still);
  }

  // Spends spare frames on the sprites kept for later until all are in, as the home screen does.
  static bool PrepareKept() {
    for (int tries = 0; tries < 2000; ++tries) {
      if (ReadySprites::Prepare(std::chrono::steady_clock::now() + std::chrono::seconds(1), Screen::Size()))
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }

  // A sky of blue that lightens downwards by `step` a row, four texels wide.
  static std::shared_ptr<Texture> Sky(int height = 64, int step = 2, float alpha = 1) {
    auto sky = std::make_shared<Texture>(Vector2Int{4, height});
    for (int y = 0; y < height; ++y) {
      std::fill(sky->Row(y), sky->Row(y + 1), ToPixel(Color::FromRgb(0x203060 + y * step).WithAlpha(alpha)));
    }
    return sky;
  }

  // A square page, clear but for white spots of 3x3 texels `step` apart, from row `top`; each row of
  // spots starts `(y * shift) % stagger` texels in, so that they do not line up.
  static std::shared_ptr<Texture> SpottedPage(int side, Vector2Int step, int shift, int stagger, int top = 0) {
    auto page = std::make_shared<Texture>(Vector2Int{side, side});
    const Texture spot({3, 3}, Color::White());
    for (int y = top; y < side; y += step.y) {
      for (int x = (y * shift) % stagger; x < side; x += step.x) page->Paste(spot, {x, y});
    }
    return page;
  }

  // Repaints the list into the picture kept from the last, and tells whether it then holds what
  // painting the whole list gives.
  static bool RepaintsAsAWhole(Repainter& repainter, Texture& kept, const DrawList& list) {
    repainter.Repaint(kept, list);
    const Texture whole = Painted(list);
    return std::equal(kept.Row(0), kept.Row(kept.Height()), whole.Row(0));
  }

  // Lists each of the frames over the same background with `draw(frame, list)`, repaints it into one
  // picture kept from frame to frame, and checks each frame against a whole painting.
  static void RepaintsEachFrameAsAWhole(Vector2Int size, size_t frames,
                                        const std::function<void(size_t, DrawList&)>& draw) {
    Texture kept(size);
    Repainter repainter;
    for (size_t frame = 0; frame < frames; ++frame) {
      DrawList list;
      list.Begin(size, Color::FromRgb(0x102030));
      draw(frame, list);
      EXPECT_TRUE(RepaintsAsAWhole(repainter, kept, list)) << "frame " << frame;
    }
  }

  // How many texels across the list's quad shows.
  static float TexelsAcross(const DrawList& list, size_t quad) {
    return list.Quads()[quad].texels[1].x - list.Quads()[quad].texels[0].x;
  }
};

TEST_F(DrawTest, GroupsSortAsOneAndWithinThemselves) {
  Camera& camera = AddCamera();
  SceneObject& group = Spawn(R"({"SortingGroup": {"sortingOrder": 1}, "children": [
    {"SpriteRenderer": {"sprite": "Test#Block", "color": "#f00", "sortingOrder": 50}},
    {"SpriteRenderer": {"sprite": "Test#Block", "color": "#0f0"}}]})");
  Spawn(R"({"position": [0.5, 0], "SpriteRenderer": {"sprite": "Test#Block", "color": "#00f", "sortingOrder": 2}})");
  EXPECT_EQ(ColorAt(camera, {-0.25f, 0}), "FF0000");
  EXPECT_EQ(ColorAt(camera, {0.25f, 0}), "0000FF");

  group.GetComponent<SortingGroup>()->SetSortingOrder(3);
  EXPECT_EQ(ColorAt(camera, {0.25f, 0}), "FF0000");
  group.SetActive(false);
  EXPECT_EQ(ColorAt(camera, {-0.25f, 0}), "000000");
}

TEST_F(DrawTest, TurnedEdgesHaveNoFringesAndTilesNoSeams) {
  AddCamera("#fff");
  Spawn(R"({"rotation": 17, "scale": 1.3, "position": [0, 3], "SpriteRenderer": {"sprite": "Test#Disc"}})");
  EXPECT_EQ(EncodePng(*Stage::Screenshot()), EncodePng(Texture(Screen::Size(), Color::White())));

  Spawn(R"({"position": [0.013, 0.37], "scale": 0.77,
            "SpriteRenderer": {"sprite": "Test#Block", "color": "#000", "mode": "Tiled", "size": [900, 900]}})");
  EXPECT_EQ(EncodePng(*Stage::Screenshot()), EncodePng(Texture(Screen::Size(), Color::Black())));
}

TEST_F(DrawTest, WorldTilesKeepTheirSizeOnAStretchedObject) {
  Camera& camera = AddCamera();
  Spawn(R"({"scale": [3, 1], "SpriteRenderer": {"sprite": "Test#Disc", "mode": "WorldTiled"}})");
  EXPECT_EQ(ColorAt(camera, {0.5f, 0}), "000000");
  EXPECT_EQ(ColorAt(camera, {1, 0}), "FFFFFF");
  EXPECT_EQ(ColorAt(camera, {2, 0}), "000000");
}

TEST_F(DrawTest, EachCellKeepsItsOwnSprite) {
  SceneObject& tile = Spawn(R"({"SpriteByCell": {"sprites": ["Test#Block", "Test#Disc", "Test#Frame"]}})");
  const auto spriteAt = [&](float x) {
    tile.SetPosition({x, -3, 0});
    return tile.GetComponent<SpriteByCell>()->Shown();
  };
  std::set<const Sprite*> seen;
  for (float x = -10; x <= 10; ++x) {
    seen.insert(spriteAt(x));
    EXPECT_EQ(spriteAt(x - 0.3f), spriteAt(x + 0.3f));
  }
  EXPECT_EQ(seen.size(), 3u);
}

TEST_F(DrawTest, SlicesKeepTheirBordersAndFillsAndClipsCut) {
  DrawList list;
  list.Begin({400, 200}, Color::Black());
  list.AddSliced(Sprite::Find("Test#Frame"), {}, {{0, 0}, {400, 100}}, {}, 0.5f, {{0, 0}, {0.75f, 1}});
  list.PushClip({}, {{0, 100}, {90, 100}});
  list.AddSector(nullptr, {}, {{0, 100}, {100, 100}}, 90, -100);
  list.PopClip();
  const Texture picture = Painted(list);

  const std::pair<Vector2Int, const char*> cases[] = {
      {{13, 50}, "FF0000"},  {{19, 50}, "0000FF"},  {{200, 87}, "FF0000"}, {{298, 50}, "0000FF"},
      {{302, 50}, "000000"}, {{70, 180}, "FFFFFF"}, {{85, 147}, "FFFFFF"}, {{95, 180}, "000000"},
      {{30, 180}, "000000"}, {{70, 120}, "000000"}};
  for (const auto& [point, color] : cases)
    EXPECT_EQ(picture.ColorAt(point).ToHex(), color) << point.x << " " << point.y;
}

TEST_F(DrawTest, PaintingPartsGivesTheSamePixelsAsPaintingTheWholeAndLeavesTheRest) {
  DrawList list;
  list.Begin({203, 151}, Color::FromRgb(0x203040));
  list.AddSprite(Sprite::Find("Test#Frame"), Affine::Placing({101.3f, 70.6f}, {1.37f, 0.91f}, 23),
                 {{-60, -50}, {60, 50}});
  list.AddSprite(Sprite::Find("Test#Disc"), {}, {{3.3f, 20.7f}, {190.1f, 140.2f}}, Color::White().WithAlpha(0.6f));
  list.PushClip({}, {{17.5f, 0}, {120, 100}});
  list.AddTiled(Sprite::Find("Test#Frame"), {}, {{0.4f, 0}, {203, 90}}, {37.3f, 29.1f});
  list.PopClip();
  const Texture whole = Painted(list);

  const Pixel kUntouched = 0xff123456;
  Texture parts(list.Size(), Color::FromRgb(0x123456));
  // Two of every three tiles, and boxes that stick out of the picture or hold no pixel.
  std::vector<DrawList::Clip> areas{{{190, 140}, {400, 400}}, {{-9, 100}, {7, 120}}, {{60, 60}, {60, 90}}};
  for (int y = 0; y < list.Size().y; y += 16) {
    for (int x = 0; x < list.Size().x; x += 16) {
      if ((x + y) % 48) areas.push_back({{x, y}, {x + 16, y + 16}});
    }
  }
  PaintInto(parts, list, areas);
  const auto isInAnArea = [&](int x, int y) {
    return std::ranges::any_of(areas, [&](const DrawList::Clip& area) { return area.Contains({x, y}); });
  };
  int differing = 0;
  for (int y = 0; y < list.Size().y; ++y) {
    for (int x = 0; x < list.Size().x; ++x) {
      differing += parts.Row(y)[x] != (isInAnArea(x, y) ? whole.Row(y)[x] : kUntouched);
    }
  }
  EXPECT_EQ(differing, 0);
}

TEST_F(DrawTest, ManySmallAreasPaintedInTwoStepsGiveThePixelsOfTheWhole) {
  // Boxes that share rows of the picture at different heights and overlap across, cross from one
  // band of rows into the next, hold a single pixel or lie side by side; each is split between the
  // two steps at its own quad.
  DrawList list;
  list.Begin({160, 96}, Color::FromRgb(0x203040));
  list.AddSprite(Sprite::Find("Test#Disc"), {}, {{0, 0}, {160, 96}}, Color::White().WithAlpha(0.5f));
  for (int quad = 0; quad < 12; ++quad) {
    list.AddSprite(Sprite::Find(quad % 2 ? "Test#Disc" : "Test#Frame"),
                   Affine::Placing({13.7f * quad + 4, 7.3f * quad + 5}, {1, 1}, quad * 17.0f), {{-14, -11}, {28, 22}},
                   Color::FromRgb(0x40c0ff - quad * 0x0a1020).WithAlpha(0.85f));
  }
  const size_t quads = list.Quads().size();
  const Texture whole = Painted(list);

  const std::vector<DrawList::Clip> boxes{
      {{10, 0}, {90, 4}},    {{20, 8}, {30, 12}},    {{40, 6}, {56, 9}},     {{31, 9}, {39, 11}},
      {{95, 12}, {140, 21}}, {{60, 30}, {61, 31}},   {{61, 30}, {75, 31}},   {{0, 40}, {160, 41}},
      {{5, 44}, {25, 70}},   {{26, 44}, {27, 96}},   {{100, 47}, {150, 50}}, {{110, 50}, {120, 52}},
      {{70, 60}, {90, 80}},  {{140, 80}, {160, 96}},
  };
  std::vector<PaintArea> beneath, above;
  for (size_t box = 0; box < boxes.size(); ++box) {
    const size_t split = (box * 5) % (quads + 1);
    beneath.push_back({boxes[box], 0, split});
    above.push_back({boxes[box], split, quads});
  }
  const Pixel kUntouched = 0xff123456;
  Texture painted(list.Size(), Color::FromRgb(0x123456));
  PaintInto(painted, list, beneath);
  PaintInto(painted, list, above);
  int differing = 0;
  for (int y = 0; y < list.Size().y; ++y) {
    for (int x = 0; x < list.Size().x; ++x) {
      const bool isInABox = std::ranges::any_of(boxes, [&](const DrawList::Clip& box) { return box.Contains({x, y}); });
      differing += painted.Row(y)[x] != (isInABox ? whole.Row(y)[x] : kUntouched);
    }
  }
  EXPECT_EQ(differing, 0);
}

TEST_F(DrawTest, RepaintingTheChangedTilesKeepsThePictureOfAWholePaintingFrameAfterFrame) {
  // A sky with a few stars, large enough for its clear tiles to be left out.
  const auto stars = std::make_shared<Texture>(Vector2Int{120, 90});
  for (const Vector2Int star : {Vector2Int{5, 7}, {60, 44}, {119, 89}}) stars->Row(star.y)[star.x] = kWhitePixel;
  const auto board = std::make_shared<Texture>(Vector2Int{8, 8}, Color::FromRgb(0x40a040));

  Texture kept({1, 1});
  ChangedTiles tiles;
  int64_t shown = 0;
  const auto show = [&](int frame) {
    const Vector2Int size = frame < 8 ? Vector2Int{160, 112} : Vector2Int{120, 150};
    DrawList list;
    list.Begin(size, Color::FromRgb(0x102030));
    list.AddTexture(stars, {}, {{0, 0}, {120, 90}}, Color::White().WithAlpha(1 - frame * 0.05f));
    const float turn = static_cast<float>(std::min(frame, 8));
    list.AddSprite(Sprite::Find("Test#Disc"), Affine::Placing({30 + turn * 3.3f, 40}, {1, 1}, turn * 7),
                   {{-20, -20}, {40, 40}});
    if (frame >= 3 && frame < 6) list.AddSprite(Sprite::Find("Test#Block"), {}, {{90, 10}, {30, 30}});
    list.PushClip({}, {{0, 0}, {frame == 4 ? 70.0f : 100.0f, 112}});
    list.AddTexture(board, {}, {{50, 60}, {40, 40}});
    list.PopClip();

    if (kept.Size() != size) kept = Texture(size);
    const std::vector<DrawList::Clip>& changes = tiles.Compare(list);
    PaintInto(kept, list, changes);
    shown = 0;
    for (const DrawList::Clip& change : changes) shown += change.PixelCount();
    return Painted(list);
  };

  for (int frame = 0; frame < 10; ++frame) {
    // What the board shows changes in one frame, and nothing at all in another.
    if (frame == 6) {
      board->Row(3)[3] = kWhitePixel;
      board->MarkChanged({3, 4});
    }
    const Texture whole = show(frame == 7 ? 6 : frame);
    EXPECT_TRUE(std::equal(kept.Row(0), kept.Row(kept.Height()), whole.Row(0))) << "frame " << frame;
    const int64_t everything = int64_t{kept.Width()} * kept.Height();
    switch (frame) {
      case 0:
      case 8: EXPECT_EQ(shown, everything) << "frame " << frame; break;
      case 7: EXPECT_EQ(shown, 0); break;
      // Only the stars twinkle: at most the four tiles around each.
      case 9: EXPECT_LE(shown, 3 * 4 * ChangedTiles::kSide * ChangedTiles::kSide); break;
      default: EXPECT_LT(shown, everything) << "frame " << frame;
    }
  }
}

TEST_F(DrawTest, AMovingQuadWhoseTexelsChangeIsRepaintedWhereItNowShowsSomething) {
  // Mostly clear, so that most of the tiles that the quad reaches are left out; it drifts by less
  // than a pixel a frame, as an idle animation does, and keeps its texels.
  const auto cloud = std::make_shared<Texture>(Vector2Int{160, 160});
  cloud->Row(20)[20] = kWhitePixel;
  Texture kept({200, 200});
  ChangedTiles tiles;
  for (int frame = 0; frame < 8; ++frame) {
    // A spot appears where the texels were clear, then another far from it.
    if (frame == 3 || frame == 6) {
      const int at = frame == 3 ? 120 : 70;
      cloud->Row(at)[at + 10] = kWhitePixel;
      cloud->MarkChanged({at, at + 1});
    }
    DrawList list;
    list.Begin(kept.Size(), Color::FromRgb(0x102030));
    list.AddTexture(cloud, {}, {{10 + frame * 0.3f, 10}, {160, 160}});
    PaintInto(kept, list, tiles.Compare(list));
    const Texture whole = Painted(list);
    EXPECT_TRUE(std::equal(kept.Row(0), kept.Row(kept.Height()), whole.Row(0))) << "frame " << frame;
  }
}

TEST_F(DrawTest, AQuadFromAPageThatTakesMoreIsRepaintedWhereItsOwnTexelsChangeAndOnlyThere) {
  // Part of a large page, as a sprite is of an atlas page. Spots land beside the part, in its rows,
  // within it, and within it before more writes elsewhere than the page remembers.
  const auto page = std::make_shared<Texture>(Vector2Int{512, 512});
  const Texture spot({4, 4}, Color::White());
  page->Paste(spot, {20, 20});
  // A page remembers its last 64 writes.
  const auto withinThenElsewhere = [] {
    std::vector<Vector2Int> spots{{60, 140}};
    for (int spot = 0; spot < 80; ++spot) spots.push_back({400 + spot % 20 * 4, 300 + spot / 20 * 6});
    return spots;
  };
  const struct {
    const char* write;
    std::vector<Vector2Int> spots;
    bool repaints = true;
  } frames[] = {
      {"nothing", {}},
      {"beside, in its rows", {{300, 20}}, false},
      {"far away", {{400, 400}}, false},
      {"within", {{120, 120}}},
      {"within, then more elsewhere than remembered", withinThenElsewhere()},
      {"whole rows", {}},
  };
  Texture kept({200, 200});
  ChangedTiles tiles;
  for (const auto& [write, spots, repaints] : frames) {
    for (const Vector2Int at : spots) page->Paste(spot, at);
    if (write == std::string_view("whole rows")) {
      page->Row(30)[100] = kWhitePixel;
      page->MarkChanged({30, 31});
    }
    DrawList list;
    list.Begin(kept.Size(), Color::FromRgb(0x102030));
    list.AddRegion({page, {{0, 0}, {160, 160}}}, {}, {{10, 10}, {160, 160}}, {});
    const std::vector<QuadList::Clip>& changes = tiles.Compare(list);
    EXPECT_EQ(!changes.empty(), repaints) << write;
    PaintInto(kept, list, changes);
    const Texture whole = Painted(list);
    EXPECT_TRUE(std::equal(kept.Row(0), kept.Row(kept.Height()), whole.Row(0))) << write;
  }
}

TEST_F(DrawTest, ATextureReplacedWhereItLiesIsRepaintedWithItsOwnTexels) {
  // The picture that takes the texture's place was made before the texture had its last spot, as a
  // large sprite finished on another thread may be, and of the same size: its spots lie elsewhere.
  Texture older({256, 256});
  const Texture spot({6, 6}, Color::White());
  older.Paste(spot, {200, 180});
  const auto texture = std::make_shared<Texture>(Vector2Int{256, 256});
  texture->Paste(spot, {30, 40});
  Texture kept({256, 256});
  ChangedTiles tiles;
  for (const char* frame : {"first", "replaced"}) {
    if (frame == std::string_view("replaced")) *texture = std::move(older);
    DrawList list;
    list.Begin(kept.Size(), Color::FromRgb(0x102030));
    list.AddTexture(texture, {}, {{0, 0}, {256, 256}});
    PaintInto(kept, list, tiles.Compare(list));
    const Texture whole = Painted(list);
    EXPECT_TRUE(std::equal(kept.Row(0), kept.Row(kept.Height()), whole.Row(0))) << frame;
  }
}

TEST_F(DrawTest, ManyLargeQuadsThatMoveTogetherAreRepaintedAsAWholePaintingPaintsThem) {
  // As a walking camera moves every sprite of the ground: many quads, each large enough to leave out
  // its clear tiles, each with its own spots, showing a little more of their page as it fills.
  const std::shared_ptr<Texture> page = SpottedPage(512, {53, 37}, 7, 41);
  const Texture spot({3, 3}, Color::White());
  // A still sky beneath them all, which is copied from the underlay.
  const std::shared_ptr<Texture> sky = Sky();
  RepaintsEachFrameAsAWhole({640, 480}, 6, [&](size_t frame, DrawList& list) {
    if (frame == 3) page->Paste(spot, {200, 200});
    list.AddTexture(sky, {}, {{0, 0}, Vector2(list.Size())});
    for (int quad = 0; quad < 120; ++quad) {
      const Vector2 at{(quad % 12) * 54 - 20 - frame * 2.3f, (quad / 12) * 50 - 10 + frame * 1.7f};
      const Rect texels{{(quad % 4) * 96.0f, (quad / 12 % 5) * 96.0f}, {96, 96}};
      list.AddRegion({page, texels}, {}, {at, {96, 96}}, Color::White().WithAlpha(0.9f));
    }
  });
}

TEST_F(DrawTest, ManyLargeQuadsThatMoveTogetherAndStopAreRepaintedAsAWholePaintingPaintsThem) {
  // As the camera walks and stops: many large sparse quads move together, then stand still while
  // one of them changes its colour and their page takes more spots, and then that one moves alone.
  const std::shared_ptr<Texture> page = SpottedPage(512, {59, 41}, 5, 37);
  const Texture spot({3, 3}, Color::White());
  Texture kept({640, 480});
  Repainter repainter;
  const struct {
    const char* what;
    float shift;
    Vector2Int spot;
    float alpha;
    float alone;
  } frames[] = {
      {"moving", 0, {-1, -1}, 0.9f, 0},        {"moving on", 3.1f, {-1, -1}, 0.9f, 0},
      {"stopped", 5.7f, {-1, -1}, 0.9f, 0},    {"still", 5.7f, {-1, -1}, 0.9f, 0},
      {"a colour", 5.7f, {-1, -1}, 0.6f, 0},   {"another colour", 5.7f, {-1, -1}, 0.7f, 0},
      {"a spot", 5.7f, {130, 40}, 0.7f, 0},    {"another spot", 5.7f, {300, 200}, 0.7f, 0},
      {"alone", 5.7f, {-1, -1}, 0.7f, 1.5f},   {"still again", 5.7f, {-1, -1}, 0.7f, 1.5f},
      {"at rest", 5.7f, {-1, -1}, 0.7f, 1.5f},
  };
  for (const auto& [what, shift, spotAt, alpha, alone] : frames) {
    if (spotAt.x >= 0) page->Paste(spot, spotAt);
    DrawList list;
    list.Begin(kept.Size(), Color::FromRgb(0x102030));
    for (int quad = 0; quad < 120; ++quad) {
      const Vector2 at{(quad % 12) * 54 - 20 - shift + (quad == 40 ? alone : 0), (quad / 12) * 50 - 10 + shift * 0.7f};
      const Rect texels{{(quad % 4) * 96.0f, (quad / 12 % 5) * 96.0f}, {96, 96}};
      list.AddRegion({page, texels}, {}, {at, {96, 96}}, Color::White().WithAlpha(quad == 40 ? alpha : 0.9f));
    }
    const std::vector<DrawList::Clip>& changes = repainter.Repaint(kept, list);
    const Texture whole = Painted(list);
    EXPECT_TRUE(std::equal(kept.Row(0), kept.Row(kept.Height()), whole.Row(0))) << what;
    // Coverages worked out a few at a time are all there in the end.
    if (what == std::string_view("at rest")) {
      EXPECT_TRUE(changes.empty());
    }
  }
}

TEST_F(DrawTest, QuadsThatComeGoAndChangePlacesInTheListAreRepaintedAsAWholePaintingPaintsThem) {
  // Each letter is a quad, in the list's order: a sky, two large sparse quads (one drifting), small
  // sprites that overlap, and an opaque block that hides whole tiles. What the repainter keeps from
  // frame to frame must follow every change of the list, also where every quad lands as before and
  // only colours or texels change.
  const std::shared_ptr<Texture> sky = Sky();
  const std::shared_ptr<Texture> page = SpottedPage(256, {51, 47}, 3, 29, 5);
  const Texture spot({3, 3}, Color::White());
  const auto add = [&](DrawList& list, char quad, float drift, float alpha) {
    switch (quad) {
      case 'S': list.AddTexture(sky, {}, {{0, 0}, Vector2(list.Size())}); break;
      case 'L': list.AddRegion({page, {{0, 0}, {128, 128}}}, {}, {{20, 20}, {160, 160}}, {}); break;
      case 'M':
        list.AddRegion({page, {{128, 128}, {128, 128}}}, {}, {{150 + drift, 70}, {128, 128}},
                       Color::White().WithAlpha(0.8f));
        break;
      case 'a':
        list.AddSprite(Sprite::Find("Test#Disc"), {}, {{60, 50}, {40, 40}}, Color::FromRgb(0xff8040).WithAlpha(alpha));
        break;
      case 'b': list.AddSprite(Sprite::Find("Test#Disc"), {}, {{80, 60}, {40, 40}}, Color::FromRgb(0x40ff80)); break;
      case 'c': list.AddSprite(Sprite::Find("Test#Frame"), {}, {{90, 40}, {30, 50}}); break;
      case 'x': list.AddSprite(Sprite::Find("Test#Disc"), {}, {{150, 130}, {36, 36}}, Color::FromRgb(0x4080ff)); break;
      case 'H': list.AddSprite(Sprite::Find("Test#Block"), {}, {{32, 32}, {64, 64}}, Color::FromRgb(0x806040)); break;
      case 'h': list.AddSprite(Sprite::Find("Test#Block"), {}, {{128, 96}, {64, 64}}, Color::FromRgb(0x806040)); break;
      default: FAIL() << quad;
    }
  };
  const struct {
    const char* what;
    const char* quads;
    float drift;
    Vector2Int size;
    bool isForgotten = false;
    bool isRewritten = false;
    float alpha = 1;
    // Where a spot is written on the page before the frame.
    std::optional<Vector2Int> spot;
  } frames[] = {
      {"first", "SLMabcH", 0.0f, {240, 200}},
      {"settled", "SLMabcH", 0.0f, {240, 200}},
      {"still", "SLMabcH", 0.0f, {240, 200}},
      {"drifting", "SLMabcH", 0.4f, {240, 200}},
      {"one inserted in the middle", "SLMaxbcH", 0.8f, {240, 200}},
      {"it is removed", "SLMabcH", 1.2f, {240, 200}},
      {"one removed, another inserted", "SLMbcxH", 1.6f, {240, 200}},
      {"two change places", "SLMcbxH", 2.0f, {240, 200}},
      {"the large ones change places", "SMLcbxH", 2.4f, {240, 200}},
      {"the page is written where it lies", "SMLcbxH", 2.8f, {240, 200}, false, true},
      {"the hider moves", "SMLcbxh", 3.2f, {240, 200}},
      {"the hider goes", "SMLcbx", 3.2f, {240, 200}},
      {"it comes back beneath the rest", "SHMLcbx", 3.6f, {240, 200}},
      {"it rises to the top", "SMLcbxH", 4.0f, {240, 200}},
      {"still", "SMLcbxH", 4.0f, {240, 200}},
      {"colours change where they lie", "SMLcbxH", 4.0f, {240, 200}, false, false, 0.5f},
      {"a spot is written on a clear part of a page that stands still",
       "SMLcbxH",
       4.0f,
       {240, 200},
       false,
       false,
       0.5f,
       Vector2Int{100, 20}},
      {"the colours come back", "SMLcbxH", 4.0f, {240, 200}},
      {"only the hider moves", "SMLcbxh", 4.0f, {240, 200}},
      {"it moves back", "SMLcbxH", 4.0f, {240, 200}},
      {"only the drifting one moves", "SMLcbxH", 4.4f, {240, 200}},
      {"another size", "SMLcbxH", 4.8f, {200, 240}},
      {"the picture forgotten", "SMLcbxH", 4.8f, {200, 240}, true},
      {"still again", "SMLcbxH", 4.8f, {200, 240}},
  };
  Texture kept({1, 1});
  Repainter repainter;
  for (const auto& [what, quads, drift, size, isForgotten, isRewritten, alpha, spotAt] : frames) {
    if (isRewritten) {
      page->Paste(spot, {60, 60});
      page->Paste(spot, {180, 200});
    }
    if (spotAt) page->Paste(spot, *spotAt);
    if (isForgotten) {
      repainter.Forget();
      kept = Texture(size);
    }
    if (kept.Size() != size) kept = Texture(size);
    DrawList list;
    list.Begin(size, Color::FromRgb(0x102030));
    for (const char* quad = quads; *quad; ++quad) add(list, *quad, drift, alpha);
    const std::vector<DrawList::Clip>& changes = repainter.Repaint(kept, list);
    const Texture whole = Painted(list);
    EXPECT_TRUE(std::equal(kept.Row(0), kept.Row(kept.Height()), whole.Row(0))) << what;
    // Once its sprites are sharp, a list as the last one paints nothing again.
    if (what == std::string_view("still") || what == std::string_view("still again")) {
      EXPECT_TRUE(changes.empty()) << what;
    }
  }
}

TEST_F(DrawTest, AFewLargeQuadsOfANewPageOverThePictureAreRepaintedAsAWholePaintingPaintsThem) {
  // As a new scene shows: a few large sparse quads of a page that was never drawn come over most of
  // the picture at once, then stand still while their page takes a spot and one changes its colour.
  const std::shared_ptr<Texture> sky = Sky();
  const std::shared_ptr<Texture> page = SpottedPage(512, {61, 43}, 3, 31);
  const Texture spot({3, 3}, Color::White());
  Texture kept({640, 480});
  Repainter repainter;
  // Beside the repainter, to count the layers of each tile.
  ChangedTiles tiles;
  size_t layersShown = 0;
  const struct {
    const char* what;
    bool isScene;
    Vector2Int spot;
    float alpha;
  } frames[] = {
      {"before", false, {-1, -1}, 0.9f}, {"shown", true, {-1, -1}, 0.9f},       {"still", true, {-1, -1}, 0.9f},
      {"a spot", true, {250, 90}, 0.9f}, {"still again", true, {-1, -1}, 0.9f}, {"a colour", true, {-1, -1}, 0.6f},
      {"at rest", true, {-1, -1}, 0.6f},
  };
  for (const auto& [what, isScene, spotAt, alpha] : frames) {
    if (spotAt.x >= 0) page->Paste(spot, spotAt);
    DrawList list;
    list.Begin(kept.Size(), Color::FromRgb(0x102030));
    list.AddTexture(sky, {}, {{0, 0}, Vector2(kept.Size())});
    for (int quad = 0; quad < 6 && isScene; ++quad) {
      const Vector2 at{(quad % 3) * 220 - 15.5f, (quad / 3) * 250 - 8.25f};
      const Rect texels{{(quad % 2) * 256.0f, (quad / 2 % 2) * 256.0f}, {256, 256}};
      list.AddRegion({page, texels}, {}, {at, {250, 260}}, Color::White().WithAlpha(quad == 4 ? alpha : 0.9f));
    }
    const std::vector<DrawList::Clip>& changes = repainter.Repaint(kept, list);
    const Texture whole = Painted(list);
    EXPECT_TRUE(std::equal(kept.Row(0), kept.Row(kept.Height()), whole.Row(0))) << what;
    tiles.Compare(list);
    size_t layers = 0;
    for (size_t tile = 0; tile < static_cast<size_t>(tiles.Tiles().x) * tiles.Tiles().y; ++tile) {
      layers += tiles.Layers(tile).size();
    }
    if (what == std::string_view("shown")) layersShown = layers;
    // Once they stand still, their coverages are worked out after all: their clear tiles lose them.
    if (what == std::string_view("at rest")) {
      EXPECT_TRUE(changes.empty());
      EXPECT_LT(layers * 3, layersShown * 2);
    }
  }
}

TEST_F(DrawTest, TwoQuadsInOnePlaceAreRepaintedWhenTheSecondChangesItsColourWhileOthersMove) {
  // A glow drawn twice over itself in two colours stands still while the camera walks the ground
  // above it: the two share what the tiles know of where they lie, and the walk keeps that unknown.
  const std::shared_ptr<Texture> page = SpottedPage(512, {53, 37}, 7, 41);
  const Texture spot({3, 3}, Color::White());
  const Color glows[] = {Color::FromRgb(0xffc928), Color::FromRgb(0xffc928), Color::FromRgb(0x28c9ff),
                         Color::FromRgb(0x28c9ff), Color::FromRgb(0xff4020)};
  RepaintsEachFrameAsAWhole({640, 480}, std::size(glows), [&](size_t frame, DrawList& list) {
    for (int quad = 0; quad < 24; ++quad) {
      const Vector2 at{(quad % 8) * 80 - 20 - frame * 2.3f, (quad / 8) * 70 - 10 + frame * 1.7f};
      const Rect texels{{(quad % 4) * 96.0f, (quad / 8 % 5) * 96.0f}, {96, 96}};
      list.AddRegion({page, texels}, {}, {at, {96, 96}}, Color::White().WithAlpha(0.9f));
    }
    const AtlasRegion glow{page, {{200, 300}, {120, 120}}};
    list.AddRegion(glow, {}, {{250, 320}, {120, 120}}, Color::White().WithAlpha(0.5f));
    list.AddRegion(glow, {}, {{250, 320}, {120, 120}}, glows[frame]);
  });
}

TEST_F(DrawTest, AQuadDrawnSmallerThanItsTextureRepaintsWhereItsManyTexelsShow) {
  // The counts of texels that are not clear wrap at a power of two, and a box of more texels than that
  // is asked in strips. Each tile of the quad shows many texels across and down. Its first column of
  // tiles is opaque; one other tile shows a block of exactly as many opaque texels as the counts wrap
  // at, which its neighbours do not reach, and which must not read as clear.
  struct Case {
    int texelsAPixel;
    Vector2Int blockAt;
    int blockSide;
  };
  const Case cases[] = {
      // 270 texels across a tile, more than 2^16 of them, and a block of 2^16.
      {18, {590, 300}, 256},
      // 32 texels across, more than 2^8 of them, and a block of 2^8.
      {2, {104, 40}, 16},
  };
  const Vector2Int pixels{96, 64};
  for (const auto& [texelsAPixel, blockAt, blockSide] : cases) {
    const auto texture = std::make_shared<Texture>(pixels * texelsAPixel);
    for (int y = 0; y < texture->Height(); ++y) std::fill_n(texture->Row(y), 16 * texelsAPixel, kWhitePixel);
    for (int y = blockAt.y; y < blockAt.y + blockSide; ++y)
      std::fill_n(texture->Row(y) + blockAt.x, blockSide, kWhitePixel);

    Texture kept(pixels);
    ChangedTiles tiles;
    for (const Color tint : {Color::White(), Color::FromRgb(0xff8040), Color::FromRgb(0x4080ff)}) {
      DrawList list;
      list.Begin(kept.Size(), Color::FromRgb(0x102030));
      list.AddTexture(texture, {}, {{0, 0}, Vector2(pixels)}, tint);
      const std::vector<DrawList::Clip>& changes = tiles.Compare(list);
      PaintInto(kept, list, changes);
      const Texture whole = Painted(list);
      EXPECT_TRUE(std::equal(kept.Row(0), kept.Row(kept.Height()), whole.Row(0)))
          << texelsAPixel << " texels a pixel, " << tint.ToHex();
      // The clear tiles are left out once the picture is there.
      int64_t shown = 0;
      for (const DrawList::Clip& change : changes) shown += change.PixelCount();
      if (tint != Color::White()) {
        EXPECT_LT(shown, int64_t{pixels.x} * pixels.y / 2) << texelsAPixel << " texels a pixel, " << tint.ToHex();
      }
    }
  }
}

TEST_F(DrawTest, RepaintingFromBeneathTheLowestChangeKeepsThePictureOfAWholePainting) {
  auto sky = Sky(32, 3);
  const auto stars = std::make_shared<Texture>(Vector2Int{160, 80});
  for (const Vector2Int star : {Vector2Int{10, 12}, {70, 35}, {75, 50}, {140, 20}}) {
    stars->Row(star.y)[star.x] = kWhitePixel;
  }
  const auto board = std::make_shared<Texture>(Vector2Int{8, 8}, Color::FromRgb(0x40a040));

  // What each frame changes from the one before: low things, high things, their order, and what is known of them.
  struct Frame {
    const char* change;
    Vector2Int size{160, 112};
    uint32_t background = 0x102030;
    float starsAlpha = 1;
    float planetX = 50;
    bool isBoardMarked = false;
    bool isBlockShown = false;
    float heroX = 60;
    bool isHeroBelow = false;
  };
  const Frame frames[] = {
      {.change = "first"},
      {.change = "the hero moves", .heroX = 62.3f},
      {.change = "again", .heroX = 64.1f},
      {.change = "the planet beneath it moves", .planetX = 51.7f, .heroX = 64.1f},
      {.change = "a block shows between them", .planetX = 51.7f, .isBlockShown = true, .heroX = 65.2f},
      {.change = "the stars fade", .starsAlpha = 0.6f, .planetX = 51.7f, .isBlockShown = true, .heroX = 66.6f},
      {.change = "the board's texels change",
       .starsAlpha = 0.6f,
       .planetX = 51.7f,
       .isBoardMarked = true,
       .isBlockShown = true,
       .heroX = 66.6f},
      {.change = "the block goes", .starsAlpha = 0.6f, .planetX = 51.7f, .heroX = 68.9f},
      {.change = "the hero goes beneath the planet",
       .starsAlpha = 0.6f,
       .planetX = 51.7f,
       .heroX = 68.9f,
       .isHeroBelow = true},
      {.change = "nothing", .starsAlpha = 0.6f, .planetX = 51.7f, .heroX = 68.9f, .isHeroBelow = true},
      {.change = "the hero comes above again", .starsAlpha = 0.6f, .planetX = 51.7f, .heroX = 70.2f},
      {.change = "the background", .background = 0x301020, .starsAlpha = 0.6f, .planetX = 51.7f, .heroX = 71.5f},
      {.change = "the hero moves", .background = 0x301020, .starsAlpha = 0.6f, .planetX = 51.7f, .heroX = 73.0f},
      {.change = "the window", .size = {120, 150}, .background = 0x301020, .planetX = 51.7f, .heroX = 74.4f},
      {.change = "the hero moves", .size = {120, 150}, .background = 0x301020, .planetX = 51.7f, .heroX = 76.1f},
      {.change = "the planet moves", .size = {120, 150}, .background = 0x301020, .planetX = 53.3f, .heroX = 76.1f},
  };

  Texture kept({1, 1});
  Repainter repainter;
  for (const Frame& frame : frames) {
    if (frame.isBoardMarked) {
      board->Row(3)[3] = kWhitePixel;
      board->MarkChanged({3, 4});
    }
    DrawList list;
    list.Begin(frame.size, Color::FromRgb(frame.background));
    list.AddTexture(sky, {}, {{0, 0}, {160, 80}});
    list.AddTexture(stars, {}, {{0, 0}, {160, 80}}, Color::White().WithAlpha(frame.starsAlpha));
    const auto addHero = [&] {
      list.AddSprite(Sprite::Find("Test#Frame"), Affine::Placing({frame.heroX, 30}, {1, 1}, 5), {{0, 0}, {40, 44}});
    };
    if (frame.isHeroBelow) addHero();
    list.AddSprite(Sprite::Find("Test#Disc"), Affine::Placing({frame.planetX, 20}, {1, 1}, (frame.planetX - 50) * 3),
                   {{0, 0}, {45, 45}}, Color::FromRgb(0xffc928).WithAlpha(0.8f));
    list.AddTexture(board, {}, {{20, 60}, {60, 40}});
    if (frame.isBlockShown) list.AddSprite(Sprite::Find("Test#Block"), {}, {{70, 25}, {20, 60}});
    if (!frame.isHeroBelow) addHero();

    if (kept.Size() != frame.size) kept = Texture(frame.size);
    EXPECT_TRUE(RepaintsAsAWhole(repainter, kept, list)) << "after " << frame.change;
  }
}

// What is left to paint ahead once a list stands still, told by a deadline already gone. A view that
// comes in over the picture before it has its ground painted ahead; the first picture has not, nor
// the first after the repainter forgot the last, so that a screen that opens and stays spends no
// time on it.
TEST_F(DrawTest, TheGroundOfAViewThatComesInOverThePictureIsLeftToPaintAheadButNotThatOfAFirstPicture) {
  constexpr uint32_t kForget = 0;
  const struct {
    const char* views;
    std::vector<uint32_t> steps;
    bool isGroundLeft;
  } cases[] = {
      {"the first picture", {0x102030}, false},
      {"the first picture after the window forgot it", {kForget, 0x102030}, false},
      {"the first picture after the last was forgotten", {0x102030, kForget, 0x301020}, false},
      {"a view over the first picture", {0x102030, 0x301020}, true},
  };
  for (const auto& [views, steps, isGroundLeft] : cases) {
    Texture kept({96, 64});
    Repainter repainter;
    DrawList list;
    for (const uint32_t step : steps) {
      if (step == kForget) {
        repainter.Forget();
        continue;
      }
      list.Begin(kept.Size(), Color::FromRgb(step));
      list.AddRect({}, {{0, 0}, {96, 64}}, Color::FromRgb(0x445566).WithAlpha(0.5f));
      repainter.Repaint(kept, list);
    }
    // The next frame stands still.
    repainter.Repaint(kept, list);
    EXPECT_EQ(!repainter.PaintGroundAhead(list, std::chrono::steady_clock::now() - std::chrono::seconds(1)),
              isGroundLeft)
        << views;
  }
}

TEST_F(DrawTest, ALightThatPulsesDownToNothingIsLeftOutAndItsTilesRepaintedWhenItGoesAndComes) {
  const std::shared_ptr<Texture> sky = Sky(32, 3);
  // So faint that its colour rounds to nothing, and then bright again.
  const float alphas[] = {0.8f, 0.4f, 0.001f, 0.001f, 0.3f, 0.001f};
  RepaintsEachFrameAsAWhole({96, 96}, std::size(alphas), [&](size_t frame, DrawList& list) {
    list.AddTexture(sky, {}, {{0, 0}, Vector2(list.Size())});
    list.AddSprite(Sprite::Find("Test#Disc"), {}, {{20, 20}, {50, 50}},
                   {Color::FromRgb(0xffc928).WithAlpha(alphas[frame]), Blend::Additive});
    EXPECT_EQ(list.Quads().size(), alphas[frame] < 0.01f ? 1u : 2u) << "frame " << frame;
  });
}

TEST_F(DrawTest, StarsThatTwinkleAreRepaintedAroundThemselvesWithWhatLiesAboveThem) {
  // Stars on the edges and corners of tiles, and one in the middle of a tile, beneath a glassy moon.
  const auto stars = std::make_shared<Texture>(Vector2Int{96, 64});
  for (const Vector2Int star : {Vector2Int{15, 15}, {16, 40}, {40, 8}, {47, 47}, {70, 31}, {95, 63}, {0, 0}}) {
    stars->Row(star.y)[star.x] = ToPixel(Color::FromRgb(0xfff0c0));
  }
  const auto moon = std::make_shared<Texture>(Vector2Int{8, 8}, Color::FromRgb(0xe0e0f0).WithAlpha(0.5f));
  const struct {
    const char* sky;
    Affine place;
    // Whether the changes lie within the tiles around the stars, and leave most of each out.
    bool isAroundStars;
  } skies[] = {
      {"pixel for texel", Affine::Placing({0, 0}, {1, 1}), true},
      {"drawn larger between pixels", Affine::Placing({3.3f, 2.6f}, {2, 2}), true},
      {"drawn smaller", Affine::Placing({1, 0}, {0.75f, 0.75f}), true},
      {"turned", Affine::Placing({60, -10}, {1, 1}, 20), false},
  };
  const float alphas[] = {1, 0.9f, 0.8f, 0.8f, 0.6f, 0.75f, 0.75f, 0.95f, 1};
  for (const auto& [sky, place, isAroundStars] : skies) {
    Texture kept({160, 128});
    Repainter repainter;
    for (size_t frame = 0; frame < std::size(alphas); ++frame) {
      // A star changes its texels in one frame, and the moon moves in another.
      if (frame == 5) {
        stars->Row(20)[60] = kWhitePixel;
        stars->MarkChanged({20, 21});
      }
      const float moonX = frame >= 7 ? 41.5f : 40;
      DrawList list;
      list.Begin(kept.Size(), Color::FromRgb(0x102030));
      list.AddTexture(stars, place, {{0, 0}, {96, 64}}, Color::White().WithAlpha(alphas[frame]));
      list.AddTexture(moon, {}, {{moonX, 30}, {50, 50}});
      const std::vector<DrawList::Clip>& changes = repainter.Repaint(kept, list);
      const Texture whole = Painted(list);
      ASSERT_TRUE(std::equal(kept.Row(0), kept.Row(kept.Height()), whole.Row(0))) << sky << ", frame " << frame;
      if (frame == 0 || frame == 5 || frame == 7) continue;
      int64_t shown = 0;
      for (const DrawList::Clip& change : changes) shown += change.PixelCount();
      // Seven stars reach at most four tiles each.
      constexpr int64_t kTile = ChangedTiles::kSide * ChangedTiles::kSide;
      if (alphas[frame] == alphas[frame - 1]) {
        EXPECT_EQ(shown, 0) << sky << ", frame " << frame;
      } else if (isAroundStars) {
        EXPECT_LT(shown, 7 * kTile) << sky << ", frame " << frame;
      }
    }
    stars->Row(20)[60] = 0;
    stars->MarkChanged({20, 21});
  }
}

TEST_F(DrawTest, APlainRectangleThatChangesOnlyItsColourIsRepaintedWhereItLies) {
  // A plain rectangle shows one texel everywhere, as a panel that fades or a bar that turns red.
  const std::shared_ptr<Texture> sky = Sky();
  const struct {
    const char* rect;
    Affine place;
  } rects[] = {
      {"upright", Affine::Placing({20, 20}, {1, 1})},
      {"between pixels", Affine::Placing({20.4f, 19.7f}, {1, 1})},
      {"turned", Affine::Placing({60, 10}, {1, 1}, 30)},
  };
  const Color colours[] = {Color::FromRgb(0xff4020).WithAlpha(0.5f), Color::FromRgb(0xff4020).WithAlpha(0.8f),
                           Color::FromRgb(0x20ff40).WithAlpha(0.8f), Color::FromRgb(0x20ff40)};
  for (const auto& [rect, place] : rects) {
    Texture kept({160, 128});
    Repainter repainter;
    for (size_t frame = 0; frame < std::size(colours); ++frame) {
      DrawList list;
      list.Begin(kept.Size(), Color::FromRgb(0x102030));
      list.AddTexture(sky, {}, {{0, 0}, Vector2(kept.Size())});
      list.AddRect(place, {{0, 0}, {70, 50}}, colours[frame]);
      EXPECT_TRUE(RepaintsAsAWhole(repainter, kept, list)) << rect << ", frame " << frame;
    }
  }
}

TEST_F(DrawTest, AQuadThatChangesItsColourIsRepaintedWithTheTexelsItShowsNow) {
  // A canvas whose left half is clear, as a picture that a camera renders now and then. While the quad
  // that shows it is away, the canvas is drawn on, or a new one takes its place in memory; the quad
  // comes back where it was and then fades, as a preview does.
  const auto canvas = [](bool isFilled) {
    Texture made({48, 48});
    for (int y = 0; y < 48; ++y) std::fill_n(made.Row(y) + (isFilled ? 0 : 24), isFilled ? 48 : 24, kWhitePixel);
    return made;
  };
  const Texture filled({24, 48}, Color::White());
  const Color colours[] = {Color::FromRgb(0xffc928), Color::FromRgb(0x3fa7f5)};
  for (const char* away : {"drawn on", "replaced"}) {
    const struct {
      bool isShown;
      size_t colour;
    } frames[] = {{true, 0}, {true, 1}, {false, 1}, {true, 1}, {true, 0}};
    const auto shown = std::make_shared<Texture>(canvas(false));
    RepaintsEachFrameAsAWhole({96, 96}, std::size(frames), [&](size_t frame, DrawList& list) {
      if (!frames[frame].isShown) {
        if (away == std::string_view("drawn on")) {
          shown->Paste(filled, {0, 0});
        } else {
          *shown = canvas(true);
        }
      }
      // Others that stay, so that the tiles keep their layers.
      for (int spot = 0; spot < 4; ++spot) list.AddRect({}, {{4.0f + spot * 20, 80}, {8, 8}}, Color::White());
      if (frames[frame].isShown) list.AddTexture(shown, {}, {{16, 16}, {48, 48}}, colours[frames[frame].colour]);
    });
  }
}

TEST_F(DrawTest, WhatMovesBeneathAnOpaqueCoverOfWholeTilesIsNotPaintedAgain) {
  // The cover reaches the picture's right and bottom edges, where the tiles are cut short.
  const DrawList::Clip cover{{50, 41}, {100, 90}};
  const struct {
    Vector2 spot;
    bool isShown;
  } frames[] = {
      {{70, 60}, true}, {{73.5f, 62}, false}, {{90, 81.3f}, false}, {{51, 60}, true},
      {{47, 60}, true}, {{70, 40}, true},     {{70, 60}, true},     {{72, 63}, false},
  };
  Texture kept({100, 90});
  Repainter repainter;
  for (const auto& [spot, isShown] : frames) {
    DrawList list;
    list.Begin(kept.Size(), Color::FromRgb(0x102030));
    list.AddSprite(Sprite::Find("Test#Disc"), {}, {spot, {6, 6}}, Color::FromRgb(0xffc928));
    list.AddRect({}, {cover.min, cover.max - cover.min}, Color::FromRgb(0x40a040));
    const std::vector<DrawList::Clip>& changes = repainter.Repaint(kept, list);
    const Texture whole = Painted(list);
    EXPECT_TRUE(std::equal(kept.Row(0), kept.Row(kept.Height()), whole.Row(0))) << spot.x << ", " << spot.y;
    EXPECT_EQ(changes.empty(), !isShown) << spot.x << ", " << spot.y;
  }
}

TEST_F(DrawTest, AnOpaqueCoverThatMovesIsRepaintedFromItselfWhereItHidesWholeTiles) {
  // Beneath the cover a thin sky lets the background through, over a spot that comes first in the
  // list, so that a tile painted from its lowest layer when that does not hide it would lose them.
  const std::shared_ptr<Texture> sky = Sky(32, 3, 0.5f);
  const auto pane = std::make_shared<Texture>(Vector2Int{8, 8}, Color::FromRgb(0xe0e0f0).WithAlpha(0.3f));
  // The cover drifts, jumps away from most of its tiles, comes back, and stands still.
  const float coverX[] = {20, 20.4f, 21.3f, 52, 20, 20};
  RepaintsEachFrameAsAWhole({112, 96}, std::size(coverX), [&](size_t frame, DrawList& list) {
    list.AddSprite(Sprite::Find("Test#Disc"), {}, {{2, 2}, {10, 10}}, Color::FromRgb(0xffc928));
    list.AddTexture(sky, {}, {{0, 0}, Vector2(list.Size())});
    list.AddSprite(Sprite::Find("Test#Disc"), {}, {{30 + frame * 0.7f, 30}, {20, 20}}, Color::FromRgb(0x40a040));
    list.AddRect({}, {{coverX[frame], 18}, {50, 45}}, Color::FromRgb(0xc04020));
    list.AddTexture(pane, {}, {{0, 0}, Vector2(list.Size())});
  });
}

TEST_F(DrawTest, AnOpaqueCoverFirstInTheListIsRepaintedFromItselfAsItAndWhatIsAboveItChange) {
  // The cover is the list's first quad and leaves the picture's edges to the background; a glassy
  // pane above it moves, the cover changes its colour, moves by less than a pixel, and goes.
  const struct {
    const char* what;
    float coverX;
    Color cover;
    float paneY;
    bool isCovered;
  } frames[] = {
      {"first", 10, Color::FromRgb(0xc04020), 30, true},
      {"pane moves", 10, Color::FromRgb(0xc04020), 33.5f, true},
      {"a colour", 10, Color::FromRgb(0x40c020), 33.5f, true},
      {"drifts", 10.6f, Color::FromRgb(0x40c020), 33.5f, true},
      {"gone", 10.6f, Color::FromRgb(0x40c020), 33.5f, false},
      {"back", 10, Color::FromRgb(0x2040c0), 30, true},
  };
  const auto pane = std::make_shared<Texture>(Vector2Int{8, 8}, Color::FromRgb(0xe0e0f0).WithAlpha(0.4f));
  Texture kept({100, 90});
  Repainter repainter;
  for (const auto& [what, coverX, cover, paneY, isCovered] : frames) {
    DrawList list;
    list.Begin(kept.Size(), Color::FromRgb(0x102030));
    if (isCovered) list.AddRect({}, {{coverX, 5}, {80, 75}}, cover);
    list.AddTexture(pane, {}, {{20, paneY}, {40, 30}});
    ASSERT_EQ(list.Quads().front().opaque.IsEmpty(), !isCovered) << what;
    EXPECT_TRUE(RepaintsAsAWhole(repainter, kept, list)) << what;
  }
}

TEST_F(DrawTest, OnlyAnOpaqueCoverOfTheWholePictureDropsWhatIsBeneath) {
  const auto quadsWith = [](const char* sprite, float width, float alpha) {
    DrawList list;
    list.Begin({100, 100}, Color::Black());
    list.AddRect({}, {{0, 0}, {100, 100}}, {});
    list.AddSprite(Sprite::Find(sprite), {}, {{0, 0}, {width, 100}}, Color::White().WithAlpha(alpha));
    return list.Quads().size();
  };
  EXPECT_EQ(quadsWith("Test#Block", 100, 1), 1u);
  EXPECT_EQ(quadsWith("Test#Block", 99, 1), 2u);
  EXPECT_EQ(quadsWith("Test#Block", 100, 0.9f), 2u);
  EXPECT_EQ(quadsWith("Test#Disc", 100, 1), 2u);
}

TEST_F(DrawTest, AHeldFrameKeepsTheLastPictureForThatFrameAlone) {
  AddCamera();
  SceneObject& shown = Spawn(R"({"SpriteRenderer": {"sprite": "Test#Disc"}})");
  DrawList list;
  Stage::HoldThisFrame();
  Stage::Compose(list);
  ASSERT_EQ(list.Quads().size(), 1u) << "a list never filled has no picture to keep";

  RunFrames();
  shown.SetActive(false);
  Stage::HoldThisFrame();
  Stage::Compose(list);
  EXPECT_EQ(list.Quads().size(), 1u) << "held";
  Stage::Compose(list);
  EXPECT_EQ(list.Quads().size(), 1u) << "the same frame, composed again";

  RunFrames();
  Stage::Compose(list);
  EXPECT_THAT(list.Quads(), testing::IsEmpty()) << "the next frame";
  Stage::HoldThisFrame();
  RunFrames();
  shown.SetActive(true);
  Stage::Compose(list);
  EXPECT_EQ(list.Quads().size(), 1u) << "held in a frame that was never composed";
}

TEST_F(DrawTest, ALargeSpriteShowsAtOnceAndThenSharpens) {
  AddCamera();
  Spawn(R"({"scale": 5, "SpriteRenderer": {"sprite": "Test#Disc"}})");
  DrawList list;
  const auto texelsAcross = [&] {
    Stage::Compose(list);
    return list.Quads().at(0).texels[1].x - list.Quads().at(0).texels[0].x;
  };
  EXPECT_LT(texelsAcross(), 256);
  for (int tries = 0; tries < 2000 && texelsAcross() < 480; ++tries)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_GE(texelsAcross(), 480);
}

// A page takes memory only in the rows that its pictures reach. Short pictures lie beside a tall one
// rather than in rows of their own below it, and no picture's rim reaches into another's.
TEST_F(DrawTest, PicturesOfMixedHeightsShareThePageRowsOfTheTallestAndNeverOverlap) {
  // A sprite is then as many pixels as it is design units.
  Screen::SetWindowSize({1080, 1920});
  Atlas::BeginPicture(false);
  const auto write = [this](const std::string& name, Vector2Int size) {
    WriteAsset(fmt::format("SpriteAtlases/Test/{}.svg", name),
               fmt::format(R"(<svg width="{}" height="{}"><rect width="{}" height="{}" fill="#fff"/></svg>)", size.x,
                           size.y, size.x, size.y));
  };
  write("Tall", {100, 600});
  std::vector<std::string> names{"Tall"};
  for (int small = 0; small < 40; ++small) {
    names.push_back(fmt::format("Small{}", small));
    write(names.back(), {60 + small % 5 * 10, 50 + small % 7 * 8});
  }
  std::vector<AtlasRegion> regions;
  for (const std::string& name : names) regions.push_back(Atlas::Find(*Sprite::Find("Test#" + name), 1, false));

  const Rect& tall = regions.front().texels;
  ASSERT_EQ(tall.size, Vector2(100, 600));
  for (size_t one = 0; one < regions.size(); ++one) {
    SCOPED_TRACE(names[one]);
    EXPECT_EQ(regions[one].texture, regions.front().texture);
    // With its rim of a texel.
    const Rect rimmed{regions[one].texels.position - 1.0f, regions[one].texels.size + 2.0f};
    EXPECT_LE(rimmed.position.y + rimmed.size.y, tall.position.y + tall.size.y + 1);
    for (size_t other = 0; other < one; ++other) {
      const Rect& texels = regions[other].texels;
      const bool isApart = rimmed.position.x + rimmed.size.x <= texels.position.x - 1 ||
                           texels.position.x + texels.size.x + 1 <= rimmed.position.x ||
                           rimmed.position.y + rimmed.size.y <= texels.position.y - 1 ||
                           texels.position.y + texels.size.y + 1 <= rimmed.position.y;
      EXPECT_TRUE(isApart) << "overlaps " << names[other];
    }
  }
}

// The atlas remembers where each sprite was last found; what it remembers must not outlive the size
// the sprite is shown at, nor the atlas's own pictures, which a window of another size begins anew.
TEST_F(DrawTest, ASpriteIsFoundAgainWhenShownLargerOrInAnAtlasBegunAnew) {
  const std::pair<const char*, std::function<void(SceneObject&)>> kCases[] = {
      {"larger",
       [](SceneObject& shown) {
         shown.SetLocalScale({2, 2, 1});
       }},
      {"new atlas",
       [](SceneObject&) {
         Screen::SetWindowSize({480, 960});
       }},
  };
  for (const auto& [name, change] : kCases) {
    SCOPED_TRACE(name);
    Screen::SetWindowSize({540, 960});
    Camera& camera = AddCamera();
    SceneObject& shown = Spawn(R"({"SpriteRenderer": {"sprite": "Test#Disc"}})");
    DrawList list;
    const auto drawn = [&] {
      Stage::Compose(list);
      const DrawList::Quad& quad = list.Quads().at(0);
      return std::pair(list.Batches().at(0).texture, quad.texels[1].x - quad.texels[0].x);
    };
    const auto [texture, texelsAcross] = drawn();
    EXPECT_EQ(drawn(), std::pair(texture, texelsAcross));

    change(shown);
    const auto [newTexture, newTexelsAcross] = drawn();
    EXPECT_TRUE(newTexture != texture || newTexelsAcross > texelsAcross);
    shown.SetActive(false);
    camera.Object().SetActive(false);
  }
}

TEST_F(DrawTest, ASpriteMadeAheadIsMadeAgainForAnAtlasBegunAnew) {
  // Too large for one frame, so that it is made on another thread and is not in at the first asking.
  constexpr float kPixelsPerUnit = 4;
  const Sprite& disc = *Sprite::Find("Test#Disc");
  const auto isInAfterWaiting = [&] {
    for (int tries = 0; tries < 2000 && !Atlas::Prepare(disc, kPixelsPerUnit); ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return Atlas::Prepare(disc, kPixelsPerUnit);
  };
  EXPECT_FALSE(Atlas::Prepare(disc, kPixelsPerUnit));
  EXPECT_TRUE(isInAfterWaiting());

  Screen::SetWindowSize({480, 960});
  Atlas::BeginPicture(false);
  EXPECT_FALSE(Atlas::Prepare(disc, kPixelsPerUnit));
  EXPECT_TRUE(isInAfterWaiting());
}

// A sprite too large for a live frame is finished on another thread; it joins the atlas with the same
// picture and opaque part as a twin that a still picture makes at once.
TEST_F(DrawTest, ASpriteMadeOnAnotherThreadJoinsTheAtlasAsIfMadeAtOnce) {
  constexpr float kPixelsPerUnit = 4;
  const std::pair<const char*, const char*> kCases[] = {
      {"Opaque", R"(<rect width="128" height="128" fill="#fff"/>)"},
      {"Round", R"(<circle cx="64" cy="64" r="50" fill="#fff"/>)"},
      {"Clear", R"(<circle cx="64" cy="64" r="50" fill="#fff" fill-opacity="0.5"/>)"},
  };
  for (const auto& [name, body] : kCases) {
    SCOPED_TRACE(name);
    const std::string later = fmt::format("{}Later", name);
    const std::string atOnce = fmt::format("{}AtOnce", name);
    WriteSprite(later, "", body);
    WriteSprite(atOnce, "", body);
    const Sprite& laterSprite = *Sprite::Find("Test#" + later);
    Atlas::BeginPicture(true);
    for (int tries = 0; tries < 2000 && !Atlas::Prepare(laterSprite, kPixelsPerUnit); ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const AtlasRegion& madeLater = Atlas::Find(laterSprite, kPixelsPerUnit, false);
    Atlas::BeginPicture(false);
    const AtlasRegion& madeAtOnce = Atlas::Find(*Sprite::Find("Test#" + atOnce), kPixelsPerUnit, false);

    EXPECT_EQ(madeLater.texels.size, madeAtOnce.texels.size);
    EXPECT_EQ(madeLater.isOpaque, madeAtOnce.isOpaque);
    EXPECT_EQ(madeLater.opaque.size, madeAtOnce.opaque.size);
    EXPECT_EQ(madeLater.opaque.position - madeLater.texels.position,
              madeAtOnce.opaque.position - madeAtOnce.texels.position);
    // From the top left, at a fraction of the picture.
    const auto texel = [](const AtlasRegion& region, Vector2 fraction) {
      const Vector2Int at(region.texels.position + (region.texels.size - 1.0f) * fraction);
      return region.texture->Row(at.y)[at.x];
    };
    for (const Vector2 at : {Vector2(0, 0), Vector2(0.5f, 0.5f), Vector2(0.2f, 0.6f), Vector2(1, 1)}) {
      EXPECT_EQ(texel(madeLater, at), texel(madeAtOnce, at));
    }
  }
}

// Each is too large to be rasterised in a live frame, which would show it coarse at first.
TEST_F(DrawTest, SpritesRasterisedAheadAreSharpInTheirFirstFrame) {
  const std::pair<const char*, const char*> kCases[] = {
      {"Scaled", R"("scale": 5, "SpriteRenderer": {"sprite": "Test#Scaled"})"},
      {"Sized", R"("children": [{"SpriteRenderer": {"sprite": "Test#Sized", "size": [5, 5]}}])"},
      {"Tiled", R"("scale": 5, "SpriteRenderer": {"sprite": "Test#Tiled", "mode": "Tiled", "size": [1, 1]})"},
      {"ByCell", R"("scale": 5, "SpriteByCell": {"sprites": ["Test#ByCell"]})"},
  };
  AddCamera().Object().SetTag("MainCamera");
  for (const auto& [name, body] : kCases) {
    SCOPED_TRACE(name);
    // A sprite of its own, which no earlier case has put into the atlas.
    WriteSprite(name, "", R"(<circle cx="64" cy="64" r="50" fill="#fff"/>)");
    const std::string path = fmt::format("Prefabs/{}", name);
    WriteAsset(path + ".json", fmt::format("{{{}}}", body));
    ReadySprites::Keep(ObjectTemplate::Load(path));
    EXPECT_TRUE(PrepareKept());

    SceneObject& shown = ObjectTemplate::Load(path).Instantiate();
    DrawList list;
    Stage::Compose(list);
    ASSERT_FALSE(list.Quads().empty());
    EXPECT_GE(list.Quads().at(0).texels[1].x - list.Quads().at(0).texels[0].x, 480);
    shown.Destroy();
  }
}

// Sizes that an animation takes a sprite through are made ahead too, each as large as the sprite is
// there: a live frame, which would put off a sprite this large, finds it as sharp as a still picture
// makes a twin at once.
TEST_F(DrawTest, SpritesAreMadeAheadAtEverySizeTheirAnimationsPassThrough) {
  struct Case {
    const char* name;
    const char* body;
    // The game shows the template's instances so much larger.
    float scale;
    // How many cells across the sprite is drawn at moments of the animation.
    std::vector<float> cellsAcross;
  };
  const Case kCases[] = {
      {"Clip",
       R"("Animator": {"states": {"Grow": {"length": 1, "tracks": {"Body:scale": [[0, 0], [1, 6, "QuadOut"]]}}}},
          "children": [{"name": "Body", "scale": 0, "SpriteRenderer": {"sprite": "Test#@"}}])",
       1,
       {3, 4.5f, 6}},
      {"Particles",
       R"("ParticleEmitter": {"sprites": ["Test#@"], "size": [3, 6], "sizeOverLife": [[0, 0.5], [1, 1]]})",
       1,
       {1.5f, 3, 4.5f, 6}},
      {"Player",
       R"("ClipPlayer": {"clip": {"tracks": {"Body:scale": [[0, 0], [1, 6, "QuadOut"]]}}},
          "children": [{"name": "Body", "scale": 0, "SpriteRenderer": {"sprite": "Test#@"}}])",
       1,
       {3, 4.5f, 6}},
      {"ScaledByTheGame", R"("children": [{"scale": 1.5, "SpriteRenderer": {"sprite": "Test#@"}}])", 3, {4.5f}},
  };
  AddCamera().Object().SetTag("MainCamera");
  for (const auto& [name, body, scale, cellsAcross] : kCases) {
    SCOPED_TRACE(name);
    const std::string kept = fmt::format("{}Kept", name);
    const std::string twin = fmt::format("{}Twin", name);
    for (const std::string& sprite : {kept, twin})
      WriteSprite(sprite, "", R"(<circle cx="64" cy="64" r="50" fill="#fff"/>)");
    std::string shown = body;
    shown.replace(shown.find('@'), 1, kept);
    const std::string path = fmt::format("Prefabs/{}", name);
    WriteAsset(path + ".json", fmt::format("{{{}}}", shown));
    ReadySprites::Keep(ObjectTemplate::Load(path), scale);
    EXPECT_TRUE(PrepareKept());

    for (const float cells : cellsAcross) ExpectMadeAhead(kept, twin, cells, false);
  }
}

// An object that the game itself grows into place, as a drop's shadow grows beneath it while it falls,
// is made ahead at every size it passes through, and as a silhouette where its renderer draws one.
TEST_F(DrawTest, SpritesThatTheGameGrowsAreMadeAheadAtEverySizeOnTheWay) {
  AddCamera().Object().SetTag("MainCamera");
  for (const bool isSilhouette : {false, true}) {
    const std::string name = isSilhouette ? "Silhouette" : "Whole";
    SCOPED_TRACE(name);
    const std::string kept = name + "Kept", twin = name + "Twin";
    for (const std::string& sprite : {kept, twin})
      WriteSprite(sprite, "", R"(<circle cx="64" cy="64" r="50" fill="#fff"/>)");
    const std::string path = "Prefabs/Grown" + name;
    WriteAsset(path + ".json",
               fmt::format(
                   R"({{"children": [{{"name": "Shadow", "scale": 6, "SpriteRenderer": {{"sprite": "Test#{}"{}}}}}]}})",
                   twin, isSilhouette ? R"(, "blend": "Silhouette")" : ""));
    ReadySprites::KeepShownAs(
        ObjectTemplate::Load(path), "Shadow",
        [kept] { return std::vector<const Sprite*>{Sprite::Find("Test#" + kept)}; }, 0.5f);
    EXPECT_TRUE(PrepareKept());

    for (const float cells : {3.0f, 4.5f, 6.0f}) ExpectMadeAhead(kept, twin, cells, isSilhouette);
  }
}

// Once all that is kept is in, spare frames ask the atlas nothing, until something could want more:
// the atlas starting afresh, the template that a function names, or the sprites that the game shows.
// Each case changes one of these after all was in, and what it then shows is still sharp at once.
TEST_F(DrawTest, SpritesAreMadeAheadAgainWhenWhatIsWantedOrTheAtlasChanges) {
  AddCamera().Object().SetTag("MainCamera");
  for (const char* sprite : {"First", "Second", "Third"}) {
    WriteSprite(sprite, "", R"(<circle cx="64" cy="64" r="50" fill="#fff"/>)");
  }
  for (const char* sprite : {"First", "Second"}) {
    WriteAsset(
        fmt::format("Prefabs/{}.json", sprite),
        fmt::format(R"({{"scale": 5, "children": [{{"name": "Body", "SpriteRenderer": {{"sprite": "Test#{}"}}}}]}})",
                    sprite));
  }
  const ObjectTemplate first = ObjectTemplate::Load("Prefabs/First"), second = ObjectTemplate::Load("Prefabs/Second");
  const auto isSharpInItsFirstFrame = [](const ObjectTemplate& made, const char* sprite) {
    SceneObject& shown = made.Instantiate();
    shown.FindDescendant("Body")->GetComponent<SpriteRenderer>()->sprite = Sprite::Find(fmt::format("Test#{}", sprite));
    DrawList list;
    Stage::Compose(list);
    shown.SetActive(false);
    shown.Destroy();
    return list.Quads().size() == 1 && TexelsAcross(list, 0) >= 480;
  };
  const auto startAfresh = [] {
    const Vector2Int size = Screen::Size();
    Screen::SetWindowSize(size + 2);
    Atlas::BeginPicture(false);
    Screen::SetWindowSize(size);
    Atlas::BeginPicture(false);
  };

  SCOPED_TRACE("the atlas starts afresh");
  ReadySprites::Keep(first);
  ASSERT_TRUE(PrepareKept());
  startAfresh();
  EXPECT_TRUE(PrepareKept());
  EXPECT_TRUE(isSharpInItsFirstFrame(first, "First"));

  SCOPED_TRACE("another template");
  ObjectTemplate named = first;
  ReadySprites::KeepFrom([&named] { return named; });
  ASSERT_TRUE(PrepareKept());
  named = second;
  EXPECT_TRUE(PrepareKept());
  EXPECT_TRUE(isSharpInItsFirstFrame(second, "Second"));

  SCOPED_TRACE("other sprites shown");
  const char* showing = "First";
  ReadySprites::KeepShownAs(
      first, "Body", [&showing] { return std::vector<const Sprite*>{Sprite::Find(fmt::format("Test#{}", showing))}; });
  ASSERT_TRUE(PrepareKept());
  showing = "Third";
  EXPECT_TRUE(PrepareKept());
  EXPECT_TRUE(isSharpInItsFirstFrame(first, "Third"));
}

// A hidden panel's images, made ahead at the size their canvas lays them out, are drawn in its first
// live frame just as sharp as twins that a still picture rasterised where they stand. Each case's
// panel replaces the last one under the same name. A sliced image is drawn in pieces, each of which
// matches its twin's.
TEST_F(DrawTest, ImagesOfAHiddenPanelAreMadeAheadAtTheSizeTheyAreDrawn) {
  const std::pair<const char*, const char*> kCases[] = {
      {"Plain", R"("UIRect": {"size": [1000, 1000]}, "Image": {"sprite": "Test#@"})"},
      {"Fitted", R"("UIRect": {"size": [1600, 700]}, "Image": {"sprite": "Test#@", "preserveAspect": true})"},
      {"Stretched", R"("UIRect": {"anchor": "stretch"}, "Image": {"sprite": "Test#@"})"},
      {"Strip", R"("UIRect": {"size": [2400, 600]}, "Image": {"sprite": "Test#@"})"},
      {"Scaled", R"("scale": 2, "children": [{"UIRect": {"size": [500, 500]}, "Image": {"sprite": "Test#@"}}])"},
      {"Sliced", R"("UIRect": {"size": [1000, 300]}, "Image": {"sprite": "Test#@", "borderScale": 6})"},
  };
  Screen::SetWindowSize({540, 960});
  AddCamera().Object().SetTag("MainCamera");
  ReadySprites::KeepOnCanvas("Panel");
  for (const auto& [name, image] : kCases) {
    SCOPED_TRACE(name);
    const std::string kept = fmt::format("{}Kept", name);
    const std::string twin = fmt::format("{}Twin", name);
    const bool isSliced = std::string_view(name) == "Sliced";
    for (const std::string& sprite : {kept, twin})
      WriteSprite(sprite, isSliced ? R"(data-border="8 8 8 8")" : "",
                  R"(<circle cx="64" cy="64" r="50" fill="#fff"/>)");
    const auto showing = [image = std::string(image)](const std::string& sprite) {
      std::string shown = image;
      return shown.replace(shown.find('@'), 1, sprite);
    };
    SceneObject& canvas = Spawn(fmt::format(
        R"({{"Canvas": {{}}, "children": [{{"name": "Panel", "active": false, "children": [{{{}}}]}}, {{"children": [{{{}}}]}}]}})",
        showing(kept), showing(twin)));
    EXPECT_TRUE(PrepareKept());
    Stage::Screenshot();

    canvas.Find("Panel")->SetActive(true);
    DrawList list;
    Stage::Compose(list);
    const size_t pieces = list.Quads().size() / 2;
    ASSERT_EQ(list.Quads().size(), 2 * pieces);
    ASSERT_EQ(pieces, isSliced ? 9u : 1u);
    float widest = 0;
    for (size_t piece = 0; piece < pieces; ++piece) {
      EXPECT_EQ(TexelsAcross(list, piece), TexelsAcross(list, pieces + piece)) << "piece " << piece;
      widest = std::max(widest, TexelsAcross(list, pieces + piece));
    }
    EXPECT_GT(widest, 128);
    canvas.SetActive(false);
    canvas.Destroy();
  }
}

// The images of a template that a list fills itself with are made ahead, as the list lays them out,
// and the list never sees the instance they were read from.
TEST_F(DrawTest, ImagesOfAListedTemplateAreMadeAheadAtTheSizeTheyAreDrawn) {
  Screen::SetWindowSize({540, 960});
  AddCamera().Object().SetTag("MainCamera");
  for (const char* sprite : {"ListedKept", "ListedTwin"}) {
    WriteSprite(sprite, "", R"(<circle cx="64" cy="64" r="50" fill="#fff"/>)");
  }
  WriteAsset("Prefabs/Listed.json", R"({"UIRect": {"size": [900, 900]}, "Image": {"sprite": "Test#ListedKept"}})");
  const ObjectTemplate listed = ObjectTemplate::Load("Prefabs/Listed");
  ReadySprites::KeepOnCanvas("List", listed);
  SceneObject& canvas = Spawn(R"({"Canvas": {}, "children": [{"name": "List", "scale": 2},
      {"scale": 2, "children": [{"UIRect": {"size": [900, 900]}, "Image": {"sprite": "Test#ListedTwin"}}]}]})");
  EXPECT_TRUE(PrepareKept());
  SceneObject& list = *canvas.Find("List");
  EXPECT_TRUE(list.Children().empty());
  Stage::Screenshot();

  listed.Instantiate(&list);
  DrawList drawn;
  Stage::Compose(drawn);
  ASSERT_EQ(drawn.Quads().size(), 2u);
  EXPECT_GT(TexelsAcross(drawn, 1), 256);
  EXPECT_EQ(TexelsAcross(drawn, 0), TexelsAcross(drawn, 1));
  canvas.Destroy();
}

// A window's surface may be wider than the picture painted into it: what lies beside each row is not
// the picture's, neither to write nor to read.
TEST_F(DrawTest, AViewOfWiderMemoryIsPaintedAndReadRowByRow) {
  constexpr Vector2Int kSize{70, 40};
  constexpr int kPitch = 83;
  constexpr Pixel kBeside = 0x12345678;
  const auto scene = [&](float x) {
    DrawList list;
    list.Begin(kSize, Color::FromRgb(0x203040));
    list.AddSprite(Sprite::Find("Test#Disc"), Affine::Placing({x, 20}, {1, 1}, x), {{-25, -25}, {50, 50}},
                   Color::FromRgb(0xffc928).WithAlpha(0.7f));
    list.AddSliced(Sprite::Find("Test#Frame"), {}, {{5, 4}, {30, 24}}, {}, 0.3f);
    return list;
  };
  std::vector<Pixel> memory(static_cast<size_t>(kPitch) * kSize.y, kBeside);
  Texture view = Texture::View(memory.data(), kSize, kPitch);
  EXPECT_EQ(view.Pitch(), kPitch);
  Repainter repainter;
  for (const float x : {30.0f, 30.0f, 41.0f}) {
    const DrawList list = scene(x);
    repainter.Repaint(view, list);
    const Texture painted = Painted(list);
    EXPECT_EQ(view.Pixels(), painted.Pixels()) << "at " << x;
    EXPECT_EQ(EncodePng(view, false), EncodePng(painted, false)) << "at " << x;
  }
  Texture owned = Painted(scene(41));
  const Texture block = Painted(scene(10));
  for (Texture* picture : {&view, &owned}) {
    picture->Paste(block, {50, -6});
    Whiten(*picture);
  }
  EXPECT_EQ(view.StraightPixels(), owned.StraightPixels());
  for (int y = 0; y < kSize.y; ++y) {
    EXPECT_EQ(std::count(memory.begin() + y * kPitch + kSize.x, memory.begin() + (y + 1) * kPitch, kBeside),
              kPitch - kSize.x)
        << "beside row " << y;
  }
  EXPECT_THROW(Texture::View(memory.data(), kSize, kSize.x - 1), std::invalid_argument);
}

// A picture read from far apart lies on memory of its own, partly on large pages: every row of it
// starts clear, holds what is written to it up to the last texel, and goes with the picture when
// it moves. Sizes below, at and just past one large page, and of several with a tail.
TEST_F(DrawTest, APictureReadFromFarApartStartsClearAndKeepsEveryRowItIsGiven) {
  for (const Vector2Int size :
       {Vector2Int{300, 200}, Vector2Int{1024, 512}, Vector2Int{1025, 512}, Vector2Int{1367, 1367}}) {
    Texture picture = Texture::ReadFar(size);
    ASSERT_EQ(picture.Size(), size);
    const std::vector<Pixel> pixels = picture.Pixels();
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), Pixel{0}), std::ssize(pixels)) << size.x << "x" << size.y;
    Texture other = Texture::ReadFar(size);
    for (int y = 0; y < size.y; ++y) {
      std::fill_n(picture.Row(y), size.x, 0xff000000 | static_cast<Pixel>(y));
      std::fill_n(other.Row(y), size.x, 0xffffffff);
    }
    Texture moved(std::move(picture));
    Texture kept(Vector2Int{1, 1});
    kept = std::move(moved);
    int rowsKept = 0;
    for (int y = 0; y < size.y; ++y) {
      const Pixel* row = kept.Row(y);
      rowsKept +=
          std::all_of(row, row + size.x, [y](Pixel pixel) { return pixel == (0xff000000 | static_cast<Pixel>(y)); });
    }
    EXPECT_EQ(rowsKept, size.y) << size.x << "x" << size.y;
  }
}

TEST_F(DrawTest, FlashesWhitenAndLightAdds) {
  Camera& camera = AddCamera("#008");
  SceneObject& enemy =
      Spawn(R"({"SpriteRenderer": {"sprite": "Test#Frame", "alphaIsFlash": true, "color": "#ffffff00"}})");
  Spawn(R"({"position": [-2, 0], "SpriteRenderer": {"sprite": "Test#Block", "color": "#f0f", "blend": "Additive"}})");
  EXPECT_EQ(ColorAt(camera, {0.1f, 0.1f}), "FF0000");
  EXPECT_EQ(ColorAt(camera, {-2, 0}), "FF00FF");
  enemy.GetComponent<SpriteRenderer>()->color.a = 1;
  EXPECT_EQ(ColorAt(camera, {0.1f, 0.1f}), "FFFFFF");
}

TEST_F(DrawTest, SpritesAndTextShareOneBatchAndWhatIsOutOfViewIsDropped) {
  AddCamera();
  for (int i = 0; i < 40; ++i) {
    Spawn(fmt::format(
        R"({{"position": [{}, 0], "SpriteRenderer": {{"sprite": "Test#{}"}}, "WorldText": {{"text": "7"}}}})", i,
        i % 2 ? "Disc" : "Block"));
  }
  DrawList list;
  Stage::Compose(list);
  EXPECT_EQ(list.Batches().size(), 1u);
  EXPECT_LE(list.Quads().size(), 4u * 3);
}

TEST_F(DrawTest, CamerasConvertPointsStackAndRenderToTextures) {
  Screen::SetWindowSize({2000, 960});
  EXPECT_EQ(Screen::Size(), Vector2Int(540, 960));
  EXPECT_EQ(Screen::LeftMargin(), 730);

  Camera &upper = AddCamera(), &camera = AddCamera("#00000000");
  camera.Object().SetPosition({1, 2, -10});
  EXPECT_EQ(camera.WorldToScreenPoint({1, 7, 0}), Vector3(270, 960, 10));
  EXPECT_LT(glm::distance(camera.ScreenToWorldPoint({366, 384, 10}), Vector3(2, 1, 0)), 1e-4);

  std::vector<const Camera*> order;
  Stage::OnDrawCanvases().Add([&](DrawList&, const Camera* drawing) { order.push_back(drawing); });
  camera.stack.push_back(&upper);
  Stage::Screenshot();
  EXPECT_THAT(order, testing::ElementsAre(&camera, &upper, nullptr));

  camera.stack.clear();
  Spawn(R"({"position": [1, 6], "SpriteRenderer": {"sprite": "Test#Block", "color": "#ff000080"}})");
  const auto decoded = DecodePicture(EncodePng(*camera.Render({50, 100})));
  EXPECT_EQ(decoded->ColorAt({25, 90}).ToHexWithAlpha(), "FF000080");
  EXPECT_EQ(decoded->ColorAt({25, 10}).a, 0);
  EXPECT_EQ(DecodePicture("not a picture"), nullptr);
}

TEST_F(DrawTest, KnownTagsAreObeyedAndOthersPrinted) {
  const std::pair<const char*, const char*> cases[] = {
      {"<b><color=#ED184A>a</color></b><size=80%>b</size><br><i>c</i>", "ab\nc"},
      {"1<2 <wave>x</wave> <color=oops> <size=", "1<2 <wave>x</wave> <color=oops> <size="},
      {"<sprite name=\"Test#Disc\">5<sprite name=\"None\">", "5<sprite name=\"None\">"},
      {"a\xff", "a\uFFFD"}};
  for (const auto& [text, plain] : cases) EXPECT_EQ(TextLayout(text, {}).PlainText(), plain);
  EXPECT_EQ(TextLayout("<b>a", {.richText = false}).CharacterCount(), 4);
  EXPECT_FLOAT_EQ(TextLayout("<size=50%>Deep", {}).Size().x * 2, TextLayout("Deep", {}).Size().x);
}

TEST_F(DrawTest, TextWrapsAtBlanksAndShrinksToFit) {
  const Vector2 word = TextLayout("copper", {}).Size();
  EXPECT_EQ(TextLayout("copper", {}, word).LineCount(), 1);
  EXPECT_EQ(TextLayout("copper copper\ncopper", {}, word * 1.5f).LineCount(), 3);
  EXPECT_EQ(TextLayout("copper copper", {.wrap = false}, word).LineCount(), 1);
  EXPECT_EQ(TextLayout("copper", {}, {0, 0}).LineCount(), 6);

  const TextLayout shrunk("copper", {.shrinkToFit = true}, {word.x / 2, 500});
  EXPECT_EQ(shrunk.LineCount(), 1);
  EXPECT_NEAR(shrunk.FontSize(), 24, 0.5);
}

TEST_F(DrawTest, LettersSitInTheMiddleOfTheirBoxInsideTheirOutline) {
  DrawList list;
  list.Begin({200, 200}, Color::Black());
  TextLayout("I", {.size = 100}, {200, 200})
      .Draw(list, {}, {}, {.outline = 0.1f, .outlineColor = Color::FromRgb(0xff0000)});
  const Texture picture = Painted(list);
  for (const int side : {-1, 1}) {
    EXPECT_EQ(picture.ColorAt({100, 100 + side * 30}).ToHex(), "FFFFFF");
    EXPECT_EQ(picture.ColorAt({100, 100 + side * 40}).ToHex(), "FF0000");
    EXPECT_EQ(picture.ColorAt({100 + side * 15, 100}).ToHex(), "FF0000");
    EXPECT_EQ(picture.ColorAt({100, 100 + side * 50}).ToHex(), "000000");
  }
}

// A layout keeps the glyphs it found, and draws as a new one would after each change of what they
// depend on: the scale it is drawn at, its outline, and the atlas starting afresh.
TEST_F(DrawTest, TextDrawnAgainFindsItsGlyphsAfreshWhenTheyWouldDiffer) {
  struct Step {
    const char* name;
    float scale;
    float outline;
    bool startsAfresh;
  };
  const Step kSteps[] = {
      {"first", 1, 0.1f, false},   {"again", 1, 0.1f, false},
      {"larger", 3, 0.1f, false},  {"thinner outline", 3, 0.05f, false},
      {"no outline", 3, 0, false}, {"atlas afresh", 3, 0, true},
  };
  const TextLayout kept("Ok!", {.size = 40}, {200, 200});
  const auto draw = [](const TextLayout& layout, const Step& step) {
    DrawList list;
    list.Begin({600, 600}, Color::Black());
    layout.Draw(list, Affine::Placing({}, Vector2(step.scale)), {}, {Color::White(), step.outline, 0.05f});
    std::vector<const Texture*> textures;
    for (const DrawList::Batch& batch : list.Batches()) textures.push_back(batch.texture.get());
    return std::pair(EncodePng(Painted(list)), textures);
  };
  for (const Step& step : kSteps) {
    SCOPED_TRACE(step.name);
    if (step.startsAfresh) {
      const Vector2Int size = Screen::Size();
      Screen::SetWindowSize(size + 2);
      Atlas::BeginPicture(false);
      Screen::SetWindowSize(size);
    }
    Atlas::BeginPicture(false);
    const auto drawnAgain = draw(kept, step);
    EXPECT_EQ(drawnAgain, draw(TextLayout("Ok!", {.size = 40}, {200, 200}), step));
  }
}

// What the font lacks comes from the installed faces, or shows as a box: on the font's baseline, in
// the same outline, and an emoji in its own colours whatever the text's colour.
TEST_F(DrawTest, CharactersTheFontLacksAreDrawnOnItsBaselineInsideTheOutline) {
  const Color fill = Color::FromRgb(0x0000ff), outline = Color::FromRgb(0xff0000);
  const auto draw = [&](std::string_view text) {
    DrawList list;
    list.Begin({200, 200}, Color::Black());
    TextLayout(text, {.size = 100}, {200, 200}).Draw(list, {}, {}, {fill, 0.1f, 0, outline});
    return Painted(list);
  };
  // From the bottom, the first row with any of the letter's own colour in it.
  const auto bottomOf = [&](const Texture& picture) {
    for (int y = 0; y < picture.Height(); ++y) {
      for (int x = 0; x < picture.Width(); ++x) {
        if (picture.ColorAt({x, y}).b > 0.5f) return y;
      }
    }
    return -1;
  };
  constexpr std::string_view kUnassigned = "\u0378";
  const std::string box = EncodePng(draw(kUnassigned));

  struct Case {
    std::string_view text;
    bool sitsOnBaseline;
    bool hasOwnColours;
  };
  const Case cases[] = {{"H", true, false},   {"Η", true, false},   {"Н", true, false}, {"山", false, false},
                        {"か", false, false}, {"한", false, false}, {"😀", false, true}, {kUnassigned, true, false}};
  const int baseline = bottomOf(draw("H"));
  for (const auto& [text, sitsOnBaseline, hasOwnColours] : cases) {
    SCOPED_TRACE(text);
    const Texture picture = draw(text);
    int filled = 0, outlined = 0, coloured = 0;
    for (int y = 0; y < picture.Height(); ++y) {
      for (int x = 0; x < picture.Width(); ++x) {
        const Color color = picture.ColorAt({x, y});
        filled += color.b > 0.9f && color.r < 0.1f && color.g < 0.1f;
        outlined += color.r > 0.9f && color.g < 0.1f && color.b < 0.1f;
        coloured += color.g > 0.5f;
      }
    }
    EXPECT_GT(hasOwnColours ? coloured : filled, 200);
    EXPECT_EQ(coloured > 0, hasOwnColours);
    EXPECT_GT(outlined, 200);
    EXPECT_EQ(EncodePng(picture) == box, text == kUnassigned);
    if (sitsOnBaseline) {
      EXPECT_NEAR(bottomOf(picture), baseline, 1);
    }
  }

  // Joiners and selectors of variants take no room and show nothing.
  const TextLayout joiners("\u200D\uFE0F", {.size = 100});
  EXPECT_EQ(joiners.Size().x, 0);
  DrawList list;
  list.Begin({200, 200}, Color::Black());
  joiners.Draw(list, {}, {100, 100}, {fill, 0.1f, 0, outline});
  EXPECT_EQ(EncodePng(Painted(list)), EncodePng(Texture({200, 200}, Color::Black())));
}

// An accent typed after its letter sits over that letter, clear of a capital's top, whichever face
// holds either of them.
TEST_F(DrawTest, AnAccentTypedAfterItsLetterSitsAboveIt) {
  const Color fill = Color::FromRgb(0x0000ff);
  // The columns and rows that hold any of the letters' own colour, and whether each row does.
  struct Ink {
    int left = 1000, right = -1, top = -1;
    std::vector<bool> rows;
  };
  const auto inkOf = [&](std::string_view text) {
    DrawList list;
    list.Begin({300, 300}, Color::Black());
    TextLayout(text, {.size = 100}, {300, 300}).Draw(list, {}, {}, {fill, 0.1f, 0, Color::FromRgb(0xff0000)});
    const Texture picture = Painted(list);
    Ink ink{.rows = std::vector<bool>(picture.Height())};
    for (int y = 0; y < picture.Height(); ++y) {
      for (int x = 0; x < picture.Width(); ++x) {
        if (picture.ColorAt({x, y}).b < 0.5f) continue;
        ink.left = std::min(ink.left, x);
        ink.right = std::max(ink.right, x);
        ink.top = std::max(ink.top, y);
        ink.rows[y] = true;
      }
    }
    return ink;
  };

  struct Case {
    std::string_view letter, mark;
  };
  const Case cases[] = {{"e", "\u0301"}, {"u", "\u0308"}, {"n", "\u0303"}, {"E", "\u0301"},
                        {"A", "\u030a"}, {"α", "\u0301"}, {"и", "\u0306"}, {"e", "\u0301\u0304"}};
  for (const auto& [letter, mark] : cases) {
    const std::string text = std::string(letter) + std::string(mark);
    SCOPED_TRACE(text);
    const Ink alone = inkOf(letter), marked = inkOf(text);
    EXPECT_NEAR(marked.left + marked.right, alone.left + alone.right, 12);
    EXPECT_GT(marked.top, alone.top);
    if (marked.top <= alone.top) continue;
    // Rows count from the bottom; a clear one lies between the letter and its marks.
    EXPECT_TRUE(std::find(marked.rows.begin() + alone.top, marked.rows.begin() + marked.top, false) !=
                marked.rows.begin() + marked.top);
  }
}

// A face that the system lists but whose file will not open gives way to the next that holds the
// character, or to the box, and is told as a warning: the trouble is the machine's, not the game's.
TEST_F(DrawTest, AFontFileThatWillNotOpenGivesWayToTheNextFaceOrTheBox) {
  constexpr char32_t kEta = U'Η', kThai = U'ก';
  const std::optional<FaceFile> greek = FontFinder().Find(kEta), thai = FontFinder().Find(kThai);
  ASSERT_TRUE(greek && thai);
  ASSERT_NE(greek->path, thai->path);
  // The cache lies outside the faces' folder, whose time it would otherwise change.
  TemporaryFolder fonts;
  const std::filesystem::path faces = fonts.Path() / "faces";
  std::filesystem::create_directory(faces);
  std::filesystem::copy_file(greek->path, faces / "greek.ttf");
  std::filesystem::copy_file(greek->path, faces / "greek-again.ttf");
  std::filesystem::copy_file(thai->path, faces / "thai.ttf");
  fonts.Write("fonts.conf", fmt::format("<fontconfig><dir>{}</dir><cachedir>{}</cachedir></fontconfig>", faces.string(),
                                        (fonts.Path() / "cache").string()));
  setenv("FONTCONFIG_FILE", (fonts.Path() / "fonts.conf").c_str(), 1);
  const std::shared_ptr<void> restore(nullptr, [](void*) { unsetenv("FONTCONFIG_FILE"); });

  // The system's list of fonts is made while the files are whole; then the best for each breaks.
  const std::optional<FaceFile> best = FontFinder().Find(kEta);
  ASSERT_TRUE(best);
  std::filesystem::resize_file(best->path, 0);
  std::filesystem::resize_file(faces / "thai.ttf", 0);
  const auto draw = [&](std::string_view text) {
    DrawList list;
    list.Begin({200, 200}, Color::Black());
    TextLayout(text, {.size = 100}, {200, 200}).Draw(list, {}, {}, {Color::White(), 0.1f});
    return EncodePng(Painted(list));
  };
  const std::string box = draw("\u0378");

  EXPECT_NE(draw("Η"), box);
  EXPECT_THAT(TakeLog(LogType::Warning), testing::ElementsAre(testing::HasSubstr(best->path)));
  EXPECT_EQ(draw("ก"), box);
  EXPECT_THAT(TakeLog(LogType::Warning), testing::ElementsAre(testing::HasSubstr("thai.ttf")));
}

TEST_F(DrawTest, ParticlesAndTrailsStayBehindAndDieOut) {
  Camera& camera = AddCamera();
  SceneObject& comet = Spawn(R"({"Trail": {"time": 0.5, "endWidth": 0.2, "color": "#0f0", "endColor": "#0f0"},
    "ParticleEmitter": {"burst": 5, "duration": 0.1, "speed": 0, "lifetime": 0.5, "colors": ["#f00"], "sortingOrder": 1}})");
  RunFrames();
  comet.SetPosition({2, 0, 0});
  RunFrames(10);
  EXPECT_EQ(comet.GetComponent<ParticleEmitter>()->ParticleCount(), 5);
  EXPECT_EQ(ColorAt(camera, {0, 0}), "FF0000");
  EXPECT_EQ(ColorAt(camera, {1, 0}), "00FF00");

  RunSeconds(0.5);
  EXPECT_EQ(comet.GetComponent<ParticleEmitter>()->ParticleCount(), 0);
  EXPECT_EQ(comet.GetComponent<Trail>()->PointCount(), 0);
}

TEST_F(DrawTest, CostumesFillTheirSlots) {
  SceneObject& figure = Spawn(R"({"children": [{"name": "Head", "SpriteRenderer": {}}], "Costume": {"skin": "Round",
    "skins": {"Round": {"Head": "Test#Disc"}}, "attachments": {"Head": {"Box": "Test#Block"}}}})");
  const SpriteRef& head = figure.Find("Head")->GetComponent<SpriteRenderer>()->sprite;
  EXPECT_EQ(head->Path(), "Test#Disc");
  figure.GetComponent<Costume>()->SetAttachment("Head", "Box");
  EXPECT_EQ(head->Path(), "Test#Block");
  EXPECT_THROW(figure.GetComponent<Costume>()->SetSkin("Square"), std::invalid_argument);
}

}  // namespace
