#include "host/platform/game_window.h"

#include <fmt/format.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <string_view>
#include <thread>
#include <utility>

#include "host/draw/draw_list.h"
#include "host/draw/ready_sprites.h"
#include "host/draw/sdl_pointers.h"
#include "host/draw/sprite.h"
#include "host/draw/stage.h"
#include "host/host.h"
#include "host/input/input_feed.h"
#include "host/log.h"
#include "host/platform/presenter.h"
#include "host/platform/screen.h"
#include "host/platform/window_input.h"
#include "host/scene/object_template.h"
#include "host/spare_time.h"
#include "host/time.h"

namespace {

using SteadyClock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

constexpr Vector2Int kSmallestSize{180, 320};
constexpr int kIconSide = 128;
// How long a minimised game may take to notice a signal.
constexpr int kIdleMilliseconds = 250;
// What work done ahead leaves of the time between frames, for the system to wake the loop.
constexpr auto kSpareMargin = std::chrono::milliseconds(2);

std::atomic<bool> wasSignalled = false;

void CatchSignals(void (*handler)(int)) {
  std::signal(SIGINT, handler);
  std::signal(SIGTERM, handler);
  // Closing the terminal must save too, unless the game was started with nohup.
  if (std::signal(SIGHUP, handler) == SIG_IGN) std::signal(SIGHUP, SIG_IGN);
}

bool IsDisplayInvisible() {
  const std::string_view driver = SDL_GetCurrentVideoDriver();
  return driver == "offscreen" || driver == "dummy";
}

class Video {
 public:
  Video() {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
      throw std::runtime_error(std::string("Cannot open a window: ") + SDL_GetError());

    // With no display SDL falls back on a window that nobody can see.
    if (IsDisplayInvisible() && !SDL_GetHint(SDL_HINT_VIDEODRIVER)) {
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      throw std::runtime_error("Cannot open a window: there is no display");
    }
  }
  Video(const Video&) = delete;
  ~Video() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
};

Vector2Int SizeThatFitsTheDesktop() {
  // The rest is for the title bar.
  constexpr float kShare = 0.92f;
  constexpr Vector2Int kAspect{9, 16};
  SDL_Rect desktop;
  if (SDL_GetDisplayUsableBounds(0, &desktop) != 0) return Screen::kDefaultSize;
  const int units = std::min(desktop.w / kAspect.x, static_cast<int>(desktop.h * kShare) / kAspect.y);
  // A desktop too small for the smallest window would cut off its top and bottom, and the controls there.
  const bool holdsSmallest = desktop.w >= kSmallestSize.x && desktop.h >= kSmallestSize.y;
  return glm::max(kAspect * units, holdsSmallest ? kSmallestSize : Vector2Int(Screen::kShortestSide));
}

}  // namespace

struct GameWindow::Parts {
  Video video;
  SdlPointer<SDL_Window> window;
  std::unique_ptr<Presenter> presenter;
  DrawList list;
  // While the window is larger than the game paints, nothing is shown: its surface alone would take
  // gigabytes. Told once a run, since a window manager that insists would resize it again and again.
  bool isTooLarge = false;
  bool hasToldTooLarge = false;
};

GameWindow::GameWindow(Host& host, std::optional<Vector2Int> wantedSize) : host(host) {
  wasSignalled = false;
  CatchSignals([](int) { wasSignalled = true; });
  parts = std::make_unique<Parts>();

  const Vector2Int size = wantedSize ? *wantedSize : SizeThatFitsTheDesktop();
  parts->window =
      Owned(SDL_CreateWindow(Application::ProductName().c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x,
                             size.y, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN));
  SDL_SetWindowMinimumSize(parts->window.get(), std::min(size.x, kSmallestSize.x), std::min(size.y, kSmallestSize.y));
  SDL_SetWindowMaximumSize(parts->window.get(), Screen::kLongestSide, Screen::kLongestSide);
  parts->presenter = Presenter::For(*parts->window);
  Log::Guard([this] { SetIcon(); });
  SDL_ShowWindow(parts->window.get());
  Measure();
}

GameWindow::~GameWindow() { CatchSignals(SIG_DFL); }

void GameWindow::Run() {
  SteadyClock::time_point lastFrame = SteadyClock::now(), nextFrame = lastFrame;
  while (true) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event);
    if (wasSignalled || Application::IsQuitRequested()) return;

    if (host.IsPaused()) {
      if (SDL_WaitEventTimeout(&event, kIdleMilliseconds)) Handle(event);
      lastFrame = nextFrame = SteadyClock::now();
      continue;
    }

    const SteadyClock::time_point now = SteadyClock::now();
    host.Frame(Seconds(now - std::exchange(lastFrame, now)).count());
    if (Input::IsEnteringText() != static_cast<bool>(SDL_IsTextInputActive())) {
      Input::IsEnteringText() ? SDL_StartTextInput() : SDL_StopTextInput();
    }
    Log::Guard([this] {
      if (parts->isTooLarge) return;
      Stage::Compose(parts->list);
      parts->presenter->Present(parts->list, Screen::LeftMargin());
    });

    // A late frame is not made up for with early ones.
    const Seconds period(Time::TargetFrameRate() > 0 ? 1.0 / Time::TargetFrameRate() : 0);
    nextFrame = std::max(nextFrame + std::chrono::duration_cast<SteadyClock::duration>(period), SteadyClock::now());
    Log::Guard([&] {
      ObjectTemplate::PrepareReady(nextFrame - kSpareMargin);
      ReadySprites::Prepare(nextFrame - kSpareMargin, Screen::Size());
      SpareTime::Use(nextFrame - kSpareMargin);
      if (!parts->isTooLarge) parts->presenter->PaintAhead(parts->list, nextFrame - kSpareMargin);
    });
    std::this_thread::sleep_until(nextFrame);
  }
}

bool GameWindow::CanBeSeen() const { return !IsDisplayInvisible(); }

void GameWindow::Handle(const SDL_Event& event) {
  if (event.type == SDL_QUIT) return Application::RequestQuit();
  if (event.type == SDL_RENDER_DEVICE_RESET) return parts->presenter->ForgetTextures();
  if (event.type != SDL_WINDOWEVENT) return FeedInput(event, *parts->window);

  switch (event.window.event) {
    case SDL_WINDOWEVENT_EXPOSED: return parts->presenter->ShowAllAgain();
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED: parts->presenter->ShowAllAgain(); return Measure();
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN: InputFeed::ReleaseAll(); return host.SetPaused(true);
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN: parts->presenter->ShowAllAgain(); return host.SetPaused(false);
    case SDL_WINDOWEVENT_FOCUS_LOST: InputFeed::ReleaseAll(); return host.SetFocused(false);
    // Some desktops never say that a window has been restored.
    case SDL_WINDOWEVENT_FOCUS_GAINED: host.SetPaused(false); return host.SetFocused(true);
    default: return;
  }
}

void GameWindow::Measure() {
  Vector2Int pixels{};
  SDL_GetWindowSizeInPixels(parts->window.get(), &pixels.x, &pixels.y);
  if (ShrinkWhenTooLarge(pixels)) return;
  Screen::SetWindowSize(pixels);
  float dpi = 0;
  SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(parts->window.get()), &dpi, nullptr, nullptr);
  Screen::SetDpi(dpi);
}

// Not every window manager keeps to the largest size the window asks for, and a picture much larger
// than the game paints takes gigabytes of memory. The screen keeps its last size until the window has
// shrunk again, which a window event tells in turn.
bool GameWindow::ShrinkWhenTooLarge(Vector2Int pixels) {
  const Vector2Int largest(Screen::kLongestSide);
  parts->isTooLarge = pixels.x > largest.x || pixels.y > largest.y;
  if (!parts->isTooLarge) return false;

  Vector2Int points{};
  SDL_GetWindowSize(parts->window.get(), &points.x, &points.y);
  const Vector2Int allowed = glm::min(pixels, largest);
  // In the window's own units, which a high-density display makes fewer than its pixels.
  const auto shrink = [](int64_t side, int64_t allowedPixels, int64_t pixelSide) {
    return std::max(1, static_cast<int>(side * allowedPixels / pixelSide));
  };
  const Vector2Int shrunk{shrink(points.x, allowed.x, pixels.x), shrink(points.y, allowed.y, pixels.y)};
  if (!std::exchange(parts->hasToldTooLarge, true)) {
    Log::Warning(
        fmt::format("The window was made {}x{}, larger than the game paints ({} a side): it goes back to {}x{}",
                    pixels.x, pixels.y, Screen::kLongestSide, allowed.x, allowed.y));
  }
  SDL_SetWindowSize(parts->window.get(), shrunk.x, shrunk.y);
  return true;
}

void GameWindow::SetIcon() {
  const Sprite* sprite = Sprite::Find("Icons#AppIcon");
  if (!sprite) return;
  std::vector<uint32_t> pixels = sprite->Rasterize(Vector2Int(kIconSide)).StraightPixels();
  const auto icon = Owned(SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), kIconSide, kIconSide, 32,
                                                             kIconSide * sizeof(Pixel), SDL_PIXELFORMAT_ARGB8888));
  SDL_SetWindowIcon(parts->window.get(), icon.get());
}
