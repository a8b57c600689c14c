// Random draw lists, frame after frame, repainted in their changed tiles and checked against a whole
// painting, pixel for pixel, on every painter path this processor has. Each seed is a test of its own,
// named after it and its path, so that a seed that fails can be run alone with --gtest_filter; the
// failure names the frame too.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "host/raster/painter.h"
#include "host/raster/quad_list.h"
#include "host/raster/repainter.h"

namespace {

constexpr Vector2Int kSize{208, 144};
constexpr size_t kFrames = 50;
constexpr uint32_t kSeeds = 12;

// A small generator of our own, so that a seed gives the same lists with any standard library.
class Dice {
 public:
  explicit Dice(uint64_t seed) : state(seed * 0x9e3779b97f4a7c15u + 1) {}
  uint32_t Next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return static_cast<uint32_t>(state >> 16);
  }
  // From `low` up to, and not including, `high`.
  float Between(float low, float high) { return low + (high - low) * (Next() % 1'000'000) / 1'000'000.0f; }
  int Below(int count) { return static_cast<int>(Next() % static_cast<uint32_t>(count)); }
  bool Chance(float odds) { return Between(0, 1) < odds; }

 private:
  uint64_t state;
};

struct Picture {
  TextureRegion region;
  // A picture that stands for a canvas that is written to now and then.
  bool isWritable = false;
};

// Pictures of every kind the game shows: glyph-sized ones with soft edges, sprites with an opaque
// middle, a sky mostly clear with a few stars, a backdrop as large as the picture, a page of the
// atlas holding several of them, and plain white for rectangles.
std::vector<Picture> Pictures(Dice& dice) {
  std::vector<Picture> pictures;
  const auto make = [&](Vector2Int size, auto texel) {
    auto texture = std::make_shared<Texture>(size);
    for (int y = 0; y < size.y; ++y) {
      for (int x = 0; x < size.x; ++x) texture->Row(y)[x] = texel(x, y);
    }
    return texture;
  };
  const auto premultiplied = [](uint32_t alpha, uint32_t colour) { return Premultiplied(alpha << 24 | colour); };
  const uint32_t hue = dice.Next() & 0xffffff;

  auto white = std::make_shared<Texture>(Vector2Int{1, 1}, Color::White());
  pictures.push_back({{white, {{0, 0}, {1, 1}}, true, {{0, 0}, {1, 1}}}});
  for (const Vector2Int size : {Vector2Int{7, 11}, Vector2Int{12, 16}}) {
    auto glyph = make(size, [&](int x, int y) {
      const int edge = std::min({x, y, size.x - 1 - x, size.y - 1 - y});
      return premultiplied(edge == 0 ? 0 : edge == 1 ? 0x80 : 0xff, 0xffffff);
    });
    pictures.push_back({{glyph, {{0, 0}, Vector2(size)}, false, {{2, 2}, Vector2(size - 4)}}});
  }
  auto sprite = make({40, 32}, [&](int x, int y) {
    const bool isRim = x < 4 || y < 4 || x >= 36 || y >= 28;
    return premultiplied(isRim ? 0x60 : 0xff, hue ^ static_cast<uint32_t>(x * 0x050301 + y * 0x010305));
  });
  pictures.push_back({{sprite, {{0, 0}, {40, 32}}, false, {{4, 4}, {32, 24}}}});
  auto sky = make({160, 120}, [&](int x, int y) { return (x * 7 + y * 13) % 97 == 0 ? 0xffffffffu : 0u; });
  pictures.push_back({{sky, {{0, 0}, {160, 120}}, false, {}}});
  auto backdrop = make(kSize, [&](int x, int y) {
    return 0xff000000u | static_cast<uint32_t>(x * 0x000101 + y * 0x010100) | (hue & 0x0000ff);
  });
  pictures.push_back({{backdrop, {{0, 0}, Vector2(kSize)}, true, {{0, 0}, Vector2(kSize)}}});
  // A page holding two pictures side by side, each shown alone, as the atlas packs them.
  auto page = make({64, 32}, [&](int x, int y) {
    return x < 32 ? premultiplied(static_cast<uint32_t>(x * 8), hue)
                  : 0xff000000u | static_cast<uint32_t>(y * 0x070707);
  });
  pictures.push_back({{page, {{1, 1}, {30, 30}}, false, {}}});
  pictures.push_back({{page, {{33, 1}, {30, 30}}, true, {{33, 1}, {30, 30}}}});
  auto canvas = make({48, 48}, [&](int x, int y) { return premultiplied(0xc0, static_cast<uint32_t>(x * y)); });
  pictures.push_back({{canvas, {{0, 0}, {48, 48}}, false, {}}, true});
  return pictures;
}

// One thing on the screen, which may move, turn, change and vanish from frame to frame.
struct Item {
  size_t picture = 0;
  Vector2 position{};
  Vector2 size{};
  float degrees = 0;
  bool isMirrored = false;
  Color color = Color::White();
  // A clip around it, as a scrolling list has, or none.
  bool isClipped = false;
  Rect clip{};
};

Item NewItem(Dice& dice, const std::vector<Picture>& pictures) {
  Item item;
  item.picture = static_cast<size_t>(dice.Below(static_cast<int>(pictures.size())));
  const Vector2 own = pictures[item.picture].region.texels.size;
  const int kind = dice.Below(5);
  // At its own size on whole pixels, as text and the home screen's layers are; scaled; or between pixels.
  const float scale = kind == 0 ? 1 : kind == 1 ? dice.Between(0.3f, 3.5f) : dice.Between(0.8f, 1.6f);
  item.size = own * scale;
  if (kind == 2) item.size = {dice.Between(1, 200), dice.Between(1, 150)};
  item.position = {dice.Between(-40, kSize.x), dice.Between(-40, kSize.y)};
  if (kind == 0) item.position = glm::floor(item.position);
  item.degrees = kind >= 3 ? dice.Between(0, 360) : (dice.Chance(0.1f) ? 90.0f * dice.Below(4) : 0);
  item.isMirrored = dice.Chance(0.15f);
  const float alpha = dice.Chance(0.6f) ? 1 : dice.Between(0, 1);
  item.color = dice.Chance(0.5f) ? Color::White().WithAlpha(alpha)
                                 : Color{dice.Between(0, 1), dice.Between(0, 1), dice.Between(0, 1), alpha};
  item.isClipped = dice.Chance(0.2f);
  item.clip = {{dice.Between(0, kSize.x), dice.Between(0, kSize.y)}, {dice.Between(8, 120), dice.Between(8, 90)}};
  return item;
}

// What befalls the scene in one frame: mostly little, as on a screen left alone, and now and then a
// great deal, as when the camera moves.
void Change(Dice& dice, std::vector<Item>& items, std::vector<Picture>& pictures) {
  const bool isCameraMove = dice.Chance(0.08f);
  const Vector2 pan{dice.Between(-6, 6), dice.Between(-6, 6)};
  for (Item& item : items) {
    if (isCameraMove) item.position += pan;
    if (dice.Chance(0.1f)) item.position += Vector2{dice.Between(-9, 9), dice.Between(-9, 9)};
    if (dice.Chance(0.05f)) item.degrees += dice.Between(-30, 30);
    if (dice.Chance(0.08f)) item.color = item.color.WithAlpha(dice.Chance(0.2f) ? 0 : dice.Between(0, 1));
    if (dice.Chance(0.04f)) item.size *= dice.Between(0.7f, 1.4f);
    if (dice.Chance(0.02f)) item.picture = static_cast<size_t>(dice.Below(static_cast<int>(pictures.size())));
  }
  std::erase_if(items, [&](const Item&) { return dice.Chance(0.03f); });
  const int arriving = dice.Chance(0.3f) ? 1 + dice.Below(3) : 0;
  for (int count = 0; count < arriving && items.size() < 40; ++count) {
    items.insert(items.begin() + dice.Below(static_cast<int>(items.size()) + 1), NewItem(dice, pictures));
  }
  if (dice.Chance(0.06f) && items.size() > 1)
    std::swap(items[0], items[static_cast<size_t>(dice.Below(static_cast<int>(items.size())))]);
  // A canvas that is drawn on says which rows it wrote.
  for (Picture& picture : pictures) {
    if (!picture.isWritable || !dice.Chance(0.15f)) continue;
    Texture& texture = *picture.region.texture;
    const int row = dice.Below(texture.Height());
    std::fill_n(texture.Row(row), texture.Width(), dice.Next() | 0xff000000u);
    texture.MarkChanged({row, row + 1});
  }
}

void List(QuadList& list, const std::vector<Item>& items, const std::vector<Picture>& pictures) {
  list.Begin(kSize, Color::FromRgb(0x203040));
  for (const Item& item : items) {
    if (item.isClipped) list.PushClip({}, item.clip);
    const Affine place = Affine::Placing(item.position, {item.isMirrored ? -1 : 1, 1}, item.degrees) *
                         Affine::Placing(-item.size * 0.5f);
    list.AddRegion(pictures[item.picture].region, place, {{0, 0}, item.size}, item.color);
    if (item.isClipped) list.PopClip();
  }
}

struct Case {
  uint32_t seed;
  std::string_view path;
};

void PrintTo(const Case& param, std::ostream* out) {
  *out << "seed " << param.seed << " on the " << param.path << " path";
}

class SeededRepaintTest : public testing::TestWithParam<Case> {
 protected:
  SeededRepaintTest() : dice(GetParam().seed), pictures(Pictures(dice)) {
    UsePainterPath(GetParam().path);
    for (int count = 4 + dice.Below(20); count > 0; --count) items.push_back(NewItem(dice, pictures));
  }
  ~SeededRepaintTest() override { UsePainterPath(PainterPaths().front()); }

  // The picture kept from frame to frame holds what a whole paint of the list gives.
  void ExpectWhole(const Texture& kept, const QuadList& list, size_t frame) const {
    Texture whole(kSize);
    PaintInto(whole, list);
    for (int y = 0; y < kSize.y; ++y) {
      const Pixel* differs = std::mismatch(kept.Row(y), kept.Row(y) + kSize.x, whole.Row(y)).first;
      ASSERT_EQ(differs, kept.Row(y) + kSize.x)
          << "seed " << GetParam().seed << " on the " << GetParam().path << " path, frame " << frame << ": pixel ("
          << differs - kept.Row(y) << ", " << y << ") of " << list.Quads().size() << " quads";
    }
  }

  Dice dice;
  std::vector<Picture> pictures;
  std::vector<Item> items;
};

TEST_P(SeededRepaintTest, RepaintingTheChangedTilesOfRandomListsGivesTheWholePicture) {
  Repainter repainter;
  Texture kept(kSize);
  for (size_t frame = 0; frame < kFrames; ++frame) {
    if (frame > 0) Change(dice, items, pictures);
    QuadList list;
    List(list, items, pictures);
    repainter.Repaint(kept, list);
    ASSERT_NO_FATAL_FAILURE(ExpectWhole(kept, list, frame));
  }
}

// As the window does with what is left of a frame: the ground of tiles that stood still is painted
// into the underlay ahead, at times only once there was no time left for it, at times after canvases
// were drawn on again while the last list still shows them. Another list than the last, as the next
// one is, paints nothing ahead.
TEST_P(SeededRepaintTest, PaintingTheGroundOfStillTilesAheadLeavesEveryRepaintTheWholePicture) {
  Repainter repainter;
  Texture kept(kSize);
  auto list = std::make_unique<QuadList>();
  for (size_t frame = 0; frame < kFrames; ++frame) {
    auto next = std::make_unique<QuadList>();
    if (frame > 0) {
      const auto now = std::chrono::steady_clock::now();
      const bool isWrittenFirst = frame % 4 == 1;
      if (isWrittenFirst) Change(dice, items, pictures);
      if (frame % 3 == 0) repainter.PaintGroundAhead(*list, now);
      if (!isWrittenFirst) Change(dice, items, pictures);
      List(*next, items, pictures);
      if (frame % 5 == 2) {
        EXPECT_TRUE(repainter.PaintGroundAhead(*next, now + std::chrono::hours(1)));
      }
      if (frame % 3 != 1) {
        EXPECT_TRUE(repainter.PaintGroundAhead(*list, now + std::chrono::hours(1)));
      }
    } else {
      List(*next, items, pictures);
    }
    list = std::move(next);
    repainter.Repaint(kept, *list);
    ASSERT_NO_FATAL_FAILURE(ExpectWhole(kept, *list, frame));
  }
}

std::vector<Case> Cases() {
  std::vector<Case> cases;
  for (const std::string_view path : PainterPaths()) {
    for (uint32_t seed = 1; seed <= kSeeds; ++seed) cases.push_back({seed, path});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Seeds, SeededRepaintTest, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.path) + "_seed" + std::to_string(info.param.seed);
                         });

}  // namespace
