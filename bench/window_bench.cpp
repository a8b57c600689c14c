// Every frame of a minute in the last mine, as a player without a graphics card sees it: from the start
// of the frame until its picture is on the window, which takes the game's work, the draw list and the
// painting. The tap on Play and the landing are included. Target at each window size: at most 12 ms at
// the 99th percentile, no frame over 16.7 ms, and none over 16.7 ms from the tap until the hero walks.
//
// The window is a real one on whatever display SDL finds (scripts/bench gives it one under Xvfb), or
// SDL's dummy display when there is none; the painter presents it either way, through the game's own
// presenter.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "ecs/game.h"
#include "ecs/meta.h"
#include "host/draw/draw_list.h"
#include "host/draw/ready_sprites.h"
#include "host/draw/stage.h"
#include "host/platform/presenter.h"
#include "host/platform/screen.h"
#include "host/scene/object_template.h"
#include "support/game/autopilot.h"
#include "support/game/game_test.h"
#include "support/host/player.h"

namespace {

using Stopwatch = std::chrono::steady_clock;

constexpr double kPlaySeconds = 60;
constexpr auto kFramePeriod = std::chrono::microseconds(16667);
constexpr auto kSpareMargin = std::chrono::milliseconds(2);

class Display {
 public:
  explicit Display(Vector2Int size) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
      if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw std::runtime_error(SDL_GetError());
    }
    window = SDL_CreateWindow("Deephaul", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y, 0);
    if (!window) throw std::runtime_error(SDL_GetError());
    presenter = Presenter::For(*window);
  }
  Display(const Display&) = delete;
  ~Display() {
    presenter.reset();
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  void Show() {
    Stage::Compose(list);
    presenter->Present(list, Screen::LeftMargin());
  }

 private:
  SDL_Window* window = nullptr;
  std::unique_ptr<Presenter> presenter;
  DrawList list;
};

class LastMine : public GameTest, public Tracked {
 public:
  explicit LastMine(Vector2Int size) : display(size) {
    // The hero lives through the whole minute, whatever the bot runs into.
    PatchConfig(R"({"hero_1": {"HeroConfig": {"baseStats": {"HEALTH": 1e9}}}})");
    Screen::SetWindowSize(size);
    Start();
    Meta("energy").ReplaceCurrency(50);
    metaContext().ReplaceCurrentDungeon("dungeon_12");
    player.runFrame = [this](double seconds) { ShowFrame(seconds); };
    // The home screen as a player sees it before the tap.
    player.Wait(3);
    frameMilliseconds.clear();
  }

  void Play() {
    player.Tap("Play");
    Autopilot(player).Play(kPlaySeconds);
    if (!startFrames) throw std::runtime_error("The hero never walked");
  }

  void TestBody() override {}

  std::vector<double> frameMilliseconds;
  // From the tap until the hero first walks.
  std::optional<size_t> startFrames;

 private:
  void ShowFrame(double seconds) {
    const Stopwatch::time_point start = Stopwatch::now();
    Host::Current().Frame(seconds);
    display.Show();
    frameMilliseconds.push_back(std::chrono::duration<double, std::milli>(Stopwatch::now() - start).count());
    // As the window does with what is left of the frame.
    ObjectTemplate::PrepareReady(start + kFramePeriod - kSpareMargin);
    ReadySprites::Prepare(start + kFramePeriod - kSpareMargin);
    const GameEntityPtr hero = gameContext().heroEntity();
    if (!startFrames && hero && hero->isUnitMoving()) startFrames = frameMilliseconds.size();
  }

  Display display;
  Player player;
};

void WholeFrameWithoutCard(benchmark::State& state) {
  const Vector2Int size(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) {
    state.PauseTiming();
    LastMine mine(size);
    state.ResumeTiming();
    mine.Play();
    const size_t startFrames = *mine.startFrames;

    const std::vector<double>& times = mine.frameMilliseconds;
    std::vector<double> sorted = times;
    std::ranges::sort(sorted);
    state.counters["frames"] = static_cast<double>(sorted.size());
    state.counters["p50Ms"] = sorted[sorted.size() / 2];
    state.counters["p99Ms"] = sorted[sorted.size() * 99 / 100];
    state.counters["maxMs"] = sorted.back();
    state.counters["startFrames"] = static_cast<double>(startFrames);
    state.counters["startMaxMs"] = *std::max_element(times.begin(), times.begin() + startFrames);
  }
}

}  // namespace

BENCHMARK(WholeFrameWithoutCard)
    ->Args({540, 960})
    ->Args({720, 1280})
    ->Args({1080, 1920})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
