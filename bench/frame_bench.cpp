// The game's own work in each frame of a run in the last mine, from the tap on Play to a minute of
// play: at most 8 ms at the 99th percentile, and no frame over 33 ms. Drawing is not included.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "ecs/game.h"
#include "ecs/meta.h"
#include "support/game/autopilot.h"
#include "support/game/game_test.h"
#include "support/host/player.h"

namespace {

using Stopwatch = std::chrono::steady_clock;

constexpr double kPlaySeconds = 60;

class LastMine : public GameTest, public Tracked {
 public:
  LastMine() {
    // The hero lives through the whole minute, whatever the bot runs into.
    PatchConfig(R"({"hero_1": {"HeroConfig": {"baseStats": {"HEALTH": 1e9}}}})");
    Start();
    Meta("energy").ReplaceCurrency(50);
    metaContext().ReplaceCurrentDungeon("dungeon_12");
    RunSeconds(3);
    Host::On(Phase::Input).Add(this, [this] { frameStart = Stopwatch::now(); });
    Host::On(Phase::FrameEnd).Add(this, [this] {
      frameMilliseconds.push_back(std::chrono::duration<double, std::milli>(Stopwatch::now() - frameStart).count());
    });
  }

  void Play() {
    player.Tap("Play");
    RunUntil([] { return gameContext().introduceDungeonEntity() != nullptr; });
    Autopilot(player).Play(kPlaySeconds);
  }

  void TestBody() override {}

  std::vector<double> frameMilliseconds;

 private:
  Player player;
  Stopwatch::time_point frameStart;
};

void RunInTheLastMine(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    LastMine mine;
    state.ResumeTiming();
    mine.Play();
    std::vector<double> times = mine.frameMilliseconds;
    std::ranges::sort(times);
    state.counters["frames"] = static_cast<double>(times.size());
    state.counters["p99Ms"] = times[times.size() * 99 / 100];
    state.counters["maxMs"] = times.back();
  }
}

}  // namespace

BENCHMARK(RunInTheLastMine)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
