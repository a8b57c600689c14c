// Every frame of a minute in the last mine, as a player without a graphics card sees it: from the start
// of the frame until its picture is on the window, which takes the game's work, the draw list and the
// painting. The tap on Play and the landing are included. Target at each window size: at most 12 ms at
// the 99th percentile, no frame over 16.7 ms, and none over 16.7 ms from the tap until the hero walks,
// nor over 1.2 times the 99th percentile of the play that follows.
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
#include "host/memory.h"
#include "host/platform/presenter.h"
#include "host/platform/screen.h"
#include "host/scene/object_template.h"
#include "host/spare_time.h"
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

  // Returns when the draw list was ready, so that a frame splits into game work, the list and painting.
  Stopwatch::time_point Show() {
    Stage::Compose(list);
    const Stopwatch::time_point listed = Stopwatch::now();
    presenter->Present(list, Screen::LeftMargin());
    return listed;
  }
  void PaintAhead(Stopwatch::time_point deadline) { presenter->PaintAhead(list, deadline); }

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
    gameMilliseconds.clear();
    listMilliseconds.clear();
  }

  void Play() {
    player.Tap("Play");
    Autopilot(player).Play(kPlaySeconds);
    if (!startFrames) throw std::runtime_error("The hero never walked");
  }

  void TestBody() override {}

  std::vector<double> frameMilliseconds;
  std::vector<double> gameMilliseconds;
  std::vector<double> listMilliseconds;
  // From the tap until the hero first walks.
  std::optional<size_t> startFrames;

 private:
  void ShowFrame(double seconds) {
    const Stopwatch::time_point start = Stopwatch::now();
    Host::Current().Frame(seconds);
    const Stopwatch::time_point played = Stopwatch::now();
    const Stopwatch::time_point listed = display.Show();
    const Stopwatch::time_point shown = Stopwatch::now();
    frameMilliseconds.push_back(Milliseconds(shown - start));
    gameMilliseconds.push_back(Milliseconds(played - start));
    listMilliseconds.push_back(Milliseconds(listed - played));
    // As the window does with what is left of the frame.
    ObjectTemplate::PrepareReady(start + kFramePeriod - kSpareMargin);
    ReadySprites::Prepare(start + kFramePeriod - kSpareMargin, Screen::Size());
    SpareTime::Use(start + kFramePeriod - kSpareMargin);
    display.PaintAhead(start + kFramePeriod - kSpareMargin);
    const GameEntityPtr hero = gameContext().heroEntity();
    if (!startFrames && hero && hero->isUnitMoving()) startFrames = frameMilliseconds.size();
  }

  static double Milliseconds(Stopwatch::duration span) {
    return std::chrono::duration<double, std::milli>(span).count();
  }

  Display display;
  Player player;
};

// The value below which the given share of the samples lies.
double Percentile(std::vector<double> samples, size_t percent) {
  std::ranges::sort(samples);
  return samples[samples.size() * percent / 100];
}

void WholeFrameWithoutCard(benchmark::State& state) {
  const Vector2Int size(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) {
    state.PauseTiming();
    LastMine mine(size);
    state.ResumeTiming();
    mine.Play();
    const size_t startFrames = *mine.startFrames;

    const std::vector<double>& times = mine.frameMilliseconds;
    state.counters["frames"] = static_cast<double>(times.size());
    state.counters["p50Ms"] = Percentile(times, 50);
    state.counters["p99Ms"] = Percentile(times, 99);
    state.counters["maxMs"] = *std::ranges::max_element(times);
    // Where a frame goes: the game's own work, then building the draw list; the rest is painting.
    state.counters["gameP50Ms"] = Percentile(mine.gameMilliseconds, 50);
    state.counters["gameP99Ms"] = Percentile(mine.gameMilliseconds, 99);
    state.counters["listP50Ms"] = Percentile(mine.listMilliseconds, 50);
    state.counters["listP99Ms"] = Percentile(mine.listMilliseconds, 99);
    state.counters["startFrames"] = static_cast<double>(startFrames);
    const auto slowest = std::max_element(times.begin(), times.begin() + startFrames);
    state.counters["startMaxMs"] = *slowest;
    // The same split for the slowest frame of the start, which is where a hitch comes from.
    const auto slowestAt = static_cast<size_t>(slowest - times.begin());
    state.counters["startMaxGameMs"] = mine.gameMilliseconds[slowestAt];
    state.counters["startMaxListMs"] = mine.listMilliseconds[slowestAt];
    // Counted from the tap: the run's first step comes a few frames after it, the pod's touch-down some fifty.
    state.counters["startMaxFrame"] = static_cast<double>(slowestAt + 1);
    // The start against play in the same run, which the machine's load moves alike.
    const std::vector<double> play(times.begin() + static_cast<std::ptrdiff_t>(startFrames), times.end());
    state.counters["playP99Ms"] = Percentile(play, 99);
    state.counters["startOverPlayP99"] = *slowest / Percentile(play, 99);
  }
}

}  // namespace

BENCHMARK(WholeFrameWithoutCard)
    ->Args({540, 960})
    ->Args({720, 1280})
    ->Args({1080, 1920})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  // As the game does before it starts anything.
  Memory::ShareOnePool();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
