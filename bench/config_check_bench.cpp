// The cost of checking the shipped configuration whole against what the config catalogue says the game
// reads, which every start pays once the data files are read and before anything is played. The start has
// read the templates that the data names by then, so this is the check's own cost.
#include <benchmark/benchmark.h>

#include <optional>

#include "app/start.h"
#include "ecs/config.h"
#include "ecs/config/requirements.h"
#include "ecs/meta.h"
#include "support/host/fresh_install.h"
#include "support/host/player.h"

namespace {

constexpr double kPatienceForTheStart = 20;

// A fresh install of the game, started on the shipped data files, which the start has read and checked.
class StartedGame {
 public:
  StartedGame() {
    StartGame();
    Player player;
    player.Until("Accept", kPatienceForTheStart);
    player.Tap("Accept");
    // The player's data is read once the configuration has passed its check.
    player.WaitUntil([] { return Contexts::sharedInstance().meta.hasPlayerLevel(); }, kPatienceForTheStart);
  }

 private:
  FreshInstall install;
};

// Started once for the whole program: the game holds its process-wide state as its own.
void StartOnce() { static const StartedGame game; }

void CheckShippedConfiguration(benchmark::State& state) {
  StartOnce();
  ConfigContext& context = Contexts::sharedInstance().config;
  for (auto _ : state) {
    RequirementCheck check(context);
    CheckConfigRequirements(context, check);
    if (!check.Faults().empty()) state.SkipWithError(check.Faults().front().text.c_str());
  }
}
BENCHMARK(CheckShippedConfiguration)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
