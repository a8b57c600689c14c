#include "host/platform/presenter.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fmt/format.h>

#include <bit>
#include <chrono>
#include <cstdlib>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

#include "host/draw/draw_list.h"
#include "host/draw/sdl_pointers.h"
#include "host/draw/sprite.h"
#include "host/raster/painter.h"
#include "support/host/host_test.h"
#include "support/host/own_display.h"
#include "support/host/picture_difference.h"

namespace {

class PresenterTest : public HostTest {
 protected:
  static constexpr Vector2Int kSize{160, 112};

  PresenterTest() {
    WriteAsset("SpriteAtlases/Test/Disc.svg",
               R"(<svg width="128" height="128"><circle cx="64" cy="64" r="50" fill="#fff"/></svg>)");
    WriteAsset("SpriteAtlases/Test/Frame.svg", R"(<svg width="128" height="128" data-border="32 32 32 32">
      <rect width="128" height="128" fill="#f40"/><rect x="32" y="32" width="64" height="64" fill="#08f"/></svg>)");
  }

  ~PresenterTest() override {
    presenter.reset();
    window.reset();
    if (isVideoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    if (oldDisplay)
      setenv("DISPLAY", oldDisplay->c_str(), 1);
    else
      unsetenv("DISPLAY");
  }

  // False when SDL cannot show a window on the display.
  bool OpenWindow(const char* renderDriver, Vector2Int size = kSize, const char* videoDriver = "x11") {
    if (const char* old = std::getenv("DISPLAY")) oldDisplay = old;
    setenv("DISPLAY", display->name.c_str(), 1);
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, videoDriver, SDL_HINT_OVERRIDE);
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, renderDriver, SDL_HINT_OVERRIDE);
    isVideoStarted = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!isVideoStarted) return false;
    window = Owned(SDL_CreateWindow("Presenter", 0, 0, size.x, size.y, SDL_WINDOW_SHOWN));
    if (!window) return false;
    presenter = Presenter::For(*window);
    return true;
  }

  static DrawList Scene(float turn, Vector2Int size = kSize, Color background = Color::FromRgb(0x2c2144)) {
    DrawList list;
    list.Begin(size, background);
    list.AddSliced(Sprite::Find("Test#Frame"), {}, {{6, 8}, {100, 60}}, {}, 0.4f);
    list.AddSprite(Sprite::Find("Test#Disc"), Affine::Placing({80 + turn, 56}, {1, 0.8f}, 20 + turn * 9),
                   {{-30, -30}, {60, 60}}, Color::FromRgb(0xffc928).WithAlpha(0.8f));
    list.PushClip({}, {{90, 0}, {70, 112}});
    list.AddSprite(Sprite::Find("Test#Disc"), {}, {{70, 40}, {60, 60}}, {Color::FromRgb(0x3fa7f5), Blend::Additive});
    list.PopClip();
    list.AddRect({}, {{0, 90}, {160, 10}}, Color::FromRgb(0x5fd84a).WithAlpha(0.5f));
    return list;
  }

  static Texture Painted(const DrawList& list) {
    Texture picture(list.Size());
    PaintInto(picture, list);
    return picture;
  }

  // What the display server shows in the window, as opaque pixels, from its left margin on.
  Texture Shown(Vector2Int size = kSize, int leftMargin = 0) const {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window.get(), &info) || info.subsystem != SDL_SYSWM_X11) {
      throw std::runtime_error("The window is not on an X display");
    }
    XSync(info.info.x11.display, False);
    XImage* image =
        XGetImage(info.info.x11.display, info.info.x11.window, leftMargin, 0, size.x, size.y, AllPlanes, ZPixmap);
    if (!image) throw std::runtime_error("The window cannot be read back");
    // A channel of the display may have more bits than eight, or fewer.
    const auto eightBits = [](unsigned long value, unsigned long mask) {
      const unsigned long most = mask >> std::countr_zero(mask);
      return static_cast<Pixel>(((value & mask) >> std::countr_zero(mask)) * 255 * 2 + most) / (most * 2);
    };
    Texture shown(size);
    for (int y = 0; y < size.y; ++y) {
      for (int x = 0; x < size.x; ++x) {
        const unsigned long value = XGetPixel(image, x, y);
        shown.Row(y)[x] = 0xff000000 | eightBits(value, image->red_mask) << 16 |
                          eightBits(value, image->green_mask) << 8 | eightBits(value, image->blue_mask);
      }
    }
    XDestroyImage(image);
    return shown;
  }

  // The window shows no alpha: its colours alone are compared.
  static PictureDifference Compare(const Texture& a, const Texture& b, int far) {
    return DifferenceOf(a, b, false, far);
  }

  static Texture Opaque(const Texture& picture) {
    Texture opaque(picture.Size());
    std::transform(picture.Row(0), picture.Row(picture.Height()), opaque.Row(0),
                   [](Pixel pixel) { return pixel | 0xff000000; });
    return opaque;
  }

  std::unique_ptr<OwnDisplay> display = std::make_unique<OwnDisplay>();
  std::optional<std::string> oldDisplay;
  bool isVideoStarted = false;
  SdlPointer<SDL_Window> window;
  std::unique_ptr<Presenter> presenter;
};

TEST_F(PresenterTest, TheWindowWithoutACardShowsWhatThePainterPaintsAfterEveryChange) {
  if (display->name.empty()) GTEST_SKIP() << "No display server could be started: Xvfb is missing or failed";
  ASSERT_TRUE(OpenWindow("software")) << SDL_GetError();
  ASSERT_EQ(SDL_GetRenderer(window.get()), nullptr);

  for (const float turn : {0.0f, 0.0f, 3.7f, 9.1f}) {
    const DrawList list = Scene(turn);
    presenter->Present(list, 0);
    EXPECT_EQ(Compare(Shown(), Opaque(Painted(list)), 0).farShare, 0) << "turned by " << turn;
  }
}

TEST_F(PresenterTest, TheWindowShowsWhatThePainterPaintsOverTheGroundPaintedAheadInWhatFramesLeftOver) {
  if (display->name.empty()) GTEST_SKIP() << "No display server could be started: Xvfb is missing or failed";
  ASSERT_TRUE(OpenWindow("software")) << SDL_GetError();

  // New views come in over the window's first pictures, the last stands still, and then a small
  // square moves over its ground. A deadline already gone tells whether ground was left to paint
  // ahead: that of the last view, once it stood still.
  const auto now = std::chrono::steady_clock::now();
  const auto gone = now - std::chrono::seconds(1), later = now + std::chrono::hours(1);
  const struct {
    uint32_t background;
    float square;
    bool isGroundLeft = false;
  } frames[] = {{0x2c2144, 20}, {0x301020, 20}, {0x102030, 20}, {0x102030, 20, true},
                {0x102030, 24}, {0x102030, 31}, {0x102030, 31}};
  for (const auto& [background, square, isGroundLeft] : frames) {
    DrawList list = Scene(0, kSize, Color::FromRgb(background));
    list.AddRect({}, {{square, 30}, {9, 9}}, Color::FromRgb(0xfff1d6).WithAlpha(0.7f));
    presenter->Present(list, 0);
    EXPECT_EQ(Compare(Shown(), Opaque(Painted(list)), 0).farShare, 0) << "the square at " << square;
    EXPECT_EQ(!presenter->PaintAhead(list, gone), isGroundLeft) << "the square at " << square;
    EXPECT_TRUE(presenter->PaintAhead(list, later)) << "the square at " << square;
  }
}

TEST_F(PresenterTest, ALargeWindowWithAMarginShowsWhatThePainterPaints) {
  if (display->name.empty()) GTEST_SKIP() << "No display server could be started: Xvfb is missing or failed";
  // Large enough for the painter's threads to share the copying.
  constexpr Vector2Int kLarge{560, 460};
  constexpr int kMargin = 40;
  ASSERT_TRUE(OpenWindow("software", {kLarge.x + 2 * kMargin, kLarge.y})) << SDL_GetError();

  for (const float turn : {0.0f, 2.5f, 2.5f, 30.0f}) {
    DrawList list = Scene(turn, kLarge);
    list.AddSprite(Sprite::Find("Test#Frame"), Affine::Placing({200 + turn * 5, 300}, {1, 1}, turn),
                   {{-150, -120}, {300, 240}});
    presenter->Present(list, kMargin);
    EXPECT_EQ(Compare(Shown(kLarge, kMargin), Opaque(Painted(list)), 0).farShare, 0) << "turned by " << turn;
    const Texture left = Shown({kMargin, kLarge.y});
    EXPECT_EQ(std::count(left.Row(0), left.Row(left.Height()), 0xff000000), kMargin * kLarge.y) << "turned by " << turn;
  }
}

// A desktop of ten bits a channel has a window surface in no format that SDL keeps memory for itself.
TEST_F(PresenterTest, TheWindowWithoutACardShowsWhatThePainterPaintsOnADeepColourDisplay) {
  display = std::make_unique<OwnDisplay>("640x1200x30");
  if (display->name.empty()) GTEST_SKIP() << "No display server could be started: Xvfb is missing or failed";
#ifdef __SANITIZE_ADDRESS__
  // The surface goes through the display's software GL, whose driver keeps a little memory for good.
  __lsan::ScopedDisabler driverMayLeak;
#endif
  ASSERT_TRUE(OpenWindow("software")) << SDL_GetError();

  for (const float turn : {0.0f, 3.7f, 9.1f}) {
    const DrawList list = Scene(turn);
    presenter->Present(list, 0);
    EXPECT_EQ(Compare(Shown(), Opaque(Painted(list)), 1).farShare, 0) << "turned by " << turn;
  }
}

// Where most of the picture changes, the window takes its rows while the rest is painted, and then
// the changes in the rows it has not taken.
TEST_F(PresenterTest, AWindowWhosePictureMovesWholeShowsEachPictureWhole) {
  if (display->name.empty()) GTEST_SKIP() << "No display server could be started: Xvfb is missing or failed";
  // Tall enough for the rows to go in three slices, the last one short.
  constexpr Vector2Int kLarge{400, 1100};
  constexpr int kMargin = 30;
  ASSERT_TRUE(OpenWindow("software", {kLarge.x + kMargin, kLarge.y})) << SDL_GetError();

  struct Frame {
    float scroll;
    float discAt;
  };
  // Scrolled, still, and still but for a disc low down or one high up, on either side of a slice's edge.
  for (const auto& [scroll, discAt] :
       {Frame{0, 40}, Frame{3.5f, 40}, Frame{9.25f, 300}, Frame{9.25f, 300}, Frame{9.25f, 1030}, Frame{9.25f, 20},
        Frame{40, 490}, Frame{40, 990}, Frame{71.5f, 200}}) {
    DrawList list = Scene(0, kLarge);
    list.AddTiled(Sprite::Find("Test#Frame"), {}, {{-scroll, -scroll}, {kLarge.x + 64.0f, kLarge.y + 64.0f}},
                  {61.3f, 61.3f});
    list.AddSprite(Sprite::Find("Test#Disc"), {}, {{discAt / 3, discAt}, {50, 50}});
    presenter->Present(list, kMargin);
    EXPECT_EQ(Compare(Shown(kLarge, kMargin), Opaque(Painted(list)), 0).farShare, 0)
        << "scrolled by " << scroll << ", disc at " << discAt;
  }
}

TEST_F(PresenterTest, APictureWiderThanItsWindowIsCutOffAtTheWindowsEdge) {
  if (display->name.empty()) GTEST_SKIP() << "No display server could be started: Xvfb is missing or failed";
  // As a frame may be laid out for the window before it shrank: wider than the window, and lower.
  constexpr Vector2Int kWider{kSize.x + 40, kSize.y - 32};
  ASSERT_TRUE(OpenWindow("software")) << SDL_GetError();

  for (const float turn : {0.0f, 6.0f, 11.0f}) {
    DrawList list = Scene(turn, kWider);
    // Changes on both sides of the window's right edge.
    list.AddSprite(Sprite::Find("Test#Disc"), Affine::Placing({kSize.x + turn, 40}, {1, 1}, turn * 5),
                   {{-35, -35}, {70, 70}});
    presenter->Present(list, 0);
    const Texture painted = Opaque(Painted(list));
    Texture expected(kSize, Color::Black());
    for (int y = 0; y < kWider.y; ++y) std::copy_n(painted.Row(y), kSize.x, expected.Row(y));
    EXPECT_EQ(Compare(Shown(), expected, 0).farShare, 0) << "turned by " << turn;
    // What the window's surface holds, which is shown again whenever the window is.
    const SDL_Surface* surface = SDL_GetWindowSurface(window.get());
    ASSERT_NE(surface, nullptr);
    Texture held(kSize);
    for (int y = 0; y < kSize.y; ++y) {
      const auto* row = reinterpret_cast<const Pixel*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
      std::transform(row, row + kSize.x, held.Row(y), [](Pixel pixel) { return pixel | 0xff000000; });
    }
    EXPECT_EQ(Compare(held, expected, 0).farShare, 0) << "turned by " << turn;
  }
}

// What the window's surface holds, as opaque pixels.
Texture Held(SDL_Window& window) {
  const SDL_Surface* surface = SDL_GetWindowSurface(&window);
  if (!surface) throw std::runtime_error(SDL_GetError());
  Texture held({surface->w, surface->h});
  for (int y = 0; y < surface->h; ++y) {
    const auto* row = reinterpret_cast<const Pixel*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
    std::transform(row, row + surface->w, held.Row(y), [](Pixel pixel) { return pixel | 0xff000000; });
  }
  return held;
}

// The window's surface is made anew after every change of size, empty, and may fit the picture or
// not; the whole picture must go to it again, cut off at its edges.
TEST_F(PresenterTest, AWindowSurfaceMadeAnewHoldsTheWholePictureCutOffAtItsEdges) {
  struct Case {
    const char* name;
    // The window's sizes, one after another, before the second frame.
    std::vector<Vector2Int> windowSizes;
    Vector2Int picture;
    int leftMargin;
  };
  const std::vector<Case> cases{
      {"the same size again", {{kSize.x + 24, kSize.y}, kSize}, kSize, 0},
      {"wider, with a margin", {{kSize.x + 50, kSize.y + 8}}, kSize, 25},
      {"narrower than the picture", {{kSize.x - 40, kSize.y}}, kSize, 0},
      {"lower than the picture", {{kSize.x, kSize.y - 30}}, kSize, 0},
      {"the picture partly beyond the left edge", {kSize}, {kSize.x + 40, kSize.y}, -20},
      {"the picture partly beyond the right edge", {{kSize.x + 20, kSize.y}}, kSize, 30},
  };
  const auto showAll = [&](const char* throughTexture) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, throughTexture);
    for (const Case& test : cases) {
      presenter.reset();
      window.reset();
      if (isVideoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
      ASSERT_TRUE(OpenWindow("software", kSize, "offscreen")) << SDL_GetError();
      presenter->Present(Scene(0), 0);
      for (const Vector2Int size : test.windowSizes) SDL_SetWindowSize(window.get(), size.x, size.y);
      for (const float turn : {1.5f, 4.0f}) {
        const DrawList list = Scene(turn, test.picture);
        presenter->Present(list, test.leftMargin);
        const Texture held = Held(*window);
        Texture expected(held.Size(), Color::Black());
        expected.Paste(Opaque(Painted(list)), {test.leftMargin, 0});
        EXPECT_EQ(Compare(held, expected, 0).farShare, 0)
            << test.name << ", turned by " << turn << ", through a texture: " << throughTexture;
      }
    }
  };
  // The surface is SDL's own memory, or stands in for a texture that SDL uploads whole.
  showAll("0");
  {
#ifdef __SANITIZE_ADDRESS__
    // The texture goes through the display's software GL, whose driver keeps a little memory for good.
    __lsan::ScopedDisabler driverMayLeak;
#endif
    showAll("1");
  }
  SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
}

// The window drawn through a graphics card, which the display's software GL stands in for.
class CardPresenterTest : public PresenterTest {
 protected:
  void SetUp() override {
    if (display->name.empty()) GTEST_SKIP() << "No display server could be started: Xvfb is missing or failed";
    ASSERT_TRUE(OpenWindow("opengl")) << SDL_GetError();
  }

#ifdef __SANITIZE_ADDRESS__
  // The graphics driver keeps a little memory that it never frees, and is gone before the leaks are sought.
  __lsan::ScopedDisabler driverMayLeak;
#endif
};

TEST_F(CardPresenterTest, DrawsTheSameScreenAsThePainter) {
  SDL_Renderer* renderer = SDL_GetRenderer(window.get());
  ASSERT_NE(renderer, nullptr) << "No renderer was made for the card";
  SDL_RendererInfo info;
  SDL_GetRendererInfo(renderer, &info);
  ASSERT_STREQ(info.name, "opengl");

  for (const float turn : {0.0f, 5.3f}) {
    const DrawList list = Scene(turn);
    presenter->Present(list, 0);
    // Edges may fall on the other side of a pixel, and the card filters with its own rounding.
    const PictureDifference difference = Compare(Shown(), Opaque(Painted(list)), 16);
    EXPECT_LT(difference.mean, 1) << "turned by " << turn;
    EXPECT_LT(difference.farShare, 0.005) << "turned by " << turn;
  }
}

TEST_F(CardPresenterTest, DrawsATextureThatTookAPictureOfAnotherSizeAtItsNewSize) {
  const auto texture = std::make_shared<Texture>(Vector2Int{4, 4}, Color::FromRgb(0xff4000));
  const auto draw = [&] {
    DrawList list;
    list.Begin(kSize, Color::FromRgb(0x2c2144));
    list.AddTexture(texture, {}, {{10, 10}, {128, 80}});
    presenter->Present(list, 0);
    return list;
  };
  draw();
  // Twice as wide and tall, green on the left and blue on the right.
  Texture larger({8, 8}, Color::FromRgb(0x20c040));
  for (int y = 0; y < 8; ++y) std::fill_n(larger.Row(y) + 4, 4, ToPixel(Color::FromRgb(0x2060ff)));
  *texture = std::move(larger);
  texture->MarkChanged({0, 8});
  const DrawList list = draw();
  const PictureDifference difference = Compare(Shown(), Opaque(Painted(list)), 16);
  EXPECT_LT(difference.mean, 1);
  EXPECT_LT(difference.farShare, 0.01);
}

}  // namespace
