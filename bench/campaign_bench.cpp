// Plays the whole campaign from a new save, as a player would: the introduction, then run, fill
// orders, buy upgrades and go again until the last mine's orders are filled. The bot sees the model to
// keep score, but it acts only through the screens and the joystick. For each seed it starts a fresh
// install; at the end it prints, for each mine, how many runs it took, how many were won, how long
// they lasted and the gold the orders paid. A second table tries the last mine with no upgrades.
//
//   build/release/campaign_bench --seeds 5
#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <iostream>

#include "app/start.h"
#include "base/reflect.h"
#include "core/config/config_manager.h"
#include "core/game_services.h"
#include "core/init.h"
#include "ecs/config.h"
#include "ecs/meta.h"
#include "host/host.h"
#include "host/log.h"
#include "host/platform/screen.h"
#include "host/random.h"
#include "host/time.h"
#include "meta/stats/stat_extensions.h"
#include "support/game/autopilot.h"
#include "support/host/fresh_install.h"
#include "support/host/host_test.h"
#include "support/host/player.h"
#include "tutorial/tutorial_service.h"

namespace {

// A campaign that reaches this many runs in one mine ends there, and main prints it as stuck
// unless the last orders are already filled.
constexpr int kMostRunsInOneMine = 40;
constexpr double kPatienceForAScreen = 20;

struct RunRecord {
  std::string mine;
  RunOutcome outcome = RunOutcome::Running;
  double seconds = 0;
};

struct MineRecord {
  std::string mine;
  std::string name;
  int runs = 0;
  int wins = 0;
  // Time inside runs only; waits on menus and popups are left out.
  double secondsPlayed = 0;
  // Summed from the change in gold around each delivery, so gold from other sources, such as a
  // run, is not counted here.
  double goldFromOrders = 0;
  // Counted when the record is opened, before anything is bought in this mine.
  int upgradesOnArrival = 0;
};

struct CampaignRecord {
  uint64_t seed = 0;
  // Every mine of the campaign, in order, and its name.
  std::vector<std::pair<std::string, std::string>> campaignMines;
  // In the order played, each with its mine's id, so that PrintTable can pick out the shortest and
  // longest run of a mine.
  std::vector<RunRecord> runs;
  // Enter and FindMine hand out references into this vector. Adding a mine may move its elements,
  // so a reference holds only until the next mine is entered.
  std::vector<MineRecord> mines;
  bool firstRunFillsAnOrder = false;
  bool isFinished = false;
};

MetaContext& Meta() { return Contexts::sharedInstance().meta; }

double Gold() { return ConfigManager::GetMetaEntity("gold")->currency().amount; }

std::string CurrentMine() { return Meta().currentDungeon().id; }

std::vector<std::string> Mines() {
  std::vector<std::string> ids;
  for (const ConfigEntity& mine : ConfigManager::GetConfig(ConfigMatcher::DungeonConfig)) {
    ids.push_back(mine.uniqueId().id);
  }
  return ids;
}

// Plays one save from the first screen to the end. The caller must have a FreshInstall for the
// same seed alive around it, since the constructor only notes the seed and Play starts the game.
class Campaign {
 public:
  explicit Campaign(uint64_t seed) { record.seed = seed; }

  CampaignRecord Play() {
    StartGame();
    AcceptConsent();
    PlayIntroduction();

    // Read after StartGame, because the list comes from the game's configuration. Its order
    // decides which mine is the last.
    const std::vector<std::string> mines = Mines();
    for (const std::string& id : mines)
      record.campaignMines.emplace_back(id, ConfigManager::GetConfig(id)->info().name);
    while (!IsFinished(mines)) {
      // Used only for the check below. Delivering can move the game on to the next mine, so
      // PlayARun looks up its record afresh.
      MineRecord& mine = Enter(CurrentMine());
      if (mine.runs >= kMostRunsInOneMine) break;
      DeliverAndUpgrade();
      // The delivery just made may have filled the last orders, and then no further run is needed.
      if (IsFinished(mines)) break;
      PlayARun();
    }
    record.isFinished = IsFinished(mines);
    return record;
  }

 private:
  // Filled orders alone are not enough: they count as the end only while the current mine is the
  // last in the list.
  static bool IsFinished(const std::vector<std::string>& mines) {
    const auto [completed, required] = Meta().orderObjective();
    return CurrentMine() == mines.back() && completed >= required;
  }

  void AcceptConsent() {
    player.Until("Accept", kPatienceForAScreen);
    player.Tap("Accept");
  }

  // The introduction walks the player through the first run, the first order and the first upgrade.
  void PlayIntroduction() {
    player.Until("Swipe", kPatienceForAScreen);
    player.Drag({270, 260}, {270, 160}, 1);
    player.Until("MineCue/Advice", kPatienceForAScreen);
    // The first call of Enter, so this opens the first mine's record before any upgrade is bought.
    RecordRun(Enter(CurrentMine()), [this] { return Autopilot(player).Play(); });
    FinishRun();

    player.Until("DeliverCue/Advice", kPatienceForAScreen);
    player.Until("Deliver", kPatienceForAScreen);
    record.firstRunFillsAnOrder = true;
    Deliver();
    player.Until("OpenUpgradesCue/Advice", kPatienceForAScreen);
    player.Tap("Upgrade");
    player.Until("BuyUpgradeCue/Advice", kPatienceForAScreen);
    player.Wait(1);
    BuyUpgrade();
    player.Tap("Close");
    player.Wait(1);
  }

  // Compares the id with the newest record only, and opens another when they differ. To reach a
  // mine that may have been left already, use FindMine.
  MineRecord& Enter(const std::string& id) {
    if (record.mines.empty() || record.mines.back().mine != id) {
      record.mines.push_back({.mine = id,
                              .name = ConfigManager::GetConfig(id)->info().name,
                              .upgradesOnArrival = StatExtensions::GetNumberOfStatUpgrades(Meta())});
    }
    return record.mines.back();
  }

  // Whatever shows up on the way home: a new mine, a reward.
  void Settle() {
    constexpr int kMostTaps = 20;
    // Counts rounds, including those that find no button to tap. Twenty rounds may pass; if PLAY
    // is still out of reach at the check after them, the campaign is given up with an exception.
    for (int taps = 0; !IsReachable("PLAY"); ++taps) {
      if (taps == kMostTaps) throw PlayError("the home screen does not come back");
      // At most one button is tapped in a round, the first in this order that can be reached. The
      // screen may change after a tap, so the search starts again after the wait.
      for (const char* button : {"LET'S DIG!", "GREAT!", "CONTINUE", "OK", "Close"}) {
        if (IsReachable(button)) {
          player.Tap(button);
          break;
        }
      }
      player.Wait(1);
    }
  }

  // Being found is not enough: at least one sighting of the name must also offer a point to tap.
  bool IsReachable(std::string_view name) const {
    for (const Sighting& sighting : player.Find(name)) {
      if (player.TapPoint(sighting)) return true;
    }
    return false;
  }

  void Deliver() {
    // The id and the gold are read before the tap, since the delivery may change both.
    const std::string mine = CurrentMine();
    const double before = Gold();
    player.Tap("Deliver");
    player.Wait(1.5);
    // The gold belongs to the mine whose order was filled, even if the game has since moved on. If
    // several mines pass in one round of deliveries, the newest has no record yet, and FindMine
    // opens it.
    FindMine(mine).goldFromOrders += Gold() - before;
  }

  // Needs the upgrade screen open, and returns to it with the congratulation dismissed, so that it
  // can be called in a loop.
  void BuyUpgrade() {
    player.Tap("BuyUpgrade");
    player.Until("GREAT!", kPatienceForAScreen);
    player.Wait(0.5);
    player.Tap("GREAT!");
    player.Wait(1);
  }

  // Deliveries come first because the gold they pay can buy upgrades in the same visit. It ends on
  // the home screen with PLAY within reach, as PlayARun needs.
  void DeliverAndUpgrade() {
    Settle();
    while (IsReachable("Deliver")) {
      Deliver();
      Settle();
    }

    const std::optional<double> price = StatExtensions::GetNextUpgradePrice(Meta());
    // There is no price when no upgrade is left. The screen is opened only if at least one can be
    // bought; after that the button itself decides how many more.
    if (!price || Gold() < *price) return;
    player.Tap("Upgrade");
    player.Wait(1);
    while (IsReachable("BuyUpgrade")) BuyUpgrade();
    player.Tap("Close");
    player.Wait(1);
    Settle();
  }

  void PlayARun() {
    MineRecord& mine = Enter(CurrentMine());
    player.Tap("PLAY");
    RecordRun(mine, [this] { return Autopilot(player).Play(); });
    FinishRun();
  }

  template <typename Play>
  void RecordRun(MineRecord& mine, Play play) {
    // The clock covers the play alone, not the popup that FinishRun closes. If the play throws,
    // nothing is recorded.
    const double start = Time::RealtimeSinceStart();
    const RunOutcome outcome = play();
    const double seconds = Time::RealtimeSinceStart() - start;
    record.runs.push_back({mine.mine, outcome, seconds});
    ++mine.runs;
    mine.wins += outcome == RunOutcome::Won;
    mine.secondsPlayed += seconds;
  }

  void FinishRun() {
    // Taken after won and lost runs alike, and leaves the home screen ready for the next tap.
    player.Until("CompleteDungeonPopup", kPatienceForAScreen);
    player.Wait(1);
    player.Tap("CONTINUE");
    player.Until("PLAY", kPatienceForAScreen);
    player.Wait(1);
  }

  MineRecord& FindMine(const std::string& id) {
    for (MineRecord& mine : record.mines) {
      if (mine.mine == id) return mine;
    }
    return Enter(id);
  }

  Player player;
  CampaignRecord record;
};

// The last mine, straight from a new save: no upgrades and no introduction.
int WinsInTheLastMineUnprepared(uint64_t seed, int runs) {
  const FreshInstall install(seed);
  // Added before StartGame, so that it is in place when initialization completes. With the
  // introduction marked as done, the home screen follows the consent directly.
  Init::InitializationCompleted.Add([] {
    TutorialService::DisableTutorial();
    GameServices::Tutorial().SetFlowCompleted(TutorialIds::kIntroduction);
    GameServices::Tutorial().SetStepCompleted(TutorialIds::kMoveStep);
  });
  StartGame();
  Player player;
  player.Until("Accept", kPatienceForAScreen);
  player.Tap("Accept");
  player.Until("PLAY", kPatienceForAScreen);
  // Sets the mine in the model instead of playing up to it.
  Meta().ReplaceCurrentDungeon(Mines().back());

  int wins = 0;
  // The runs share one save, but nothing is delivered or bought between them, so each is played
  // without upgrades.
  for (int run = 0; run < runs; ++run) {
    player.Wait(1);
    player.Tap("PLAY");
    wins += Autopilot(player).Play() == RunOutcome::Won;
    player.Until("CompleteDungeonPopup", kPatienceForAScreen);
    player.Wait(1);
    player.Tap("CONTINUE");
    player.Until("PLAY", kPatienceForAScreen);
  }
  return wins;
}

// Drops fractions of a second and does not split off hours: 125.9 gives 2:05 and 3725 gives 62:05.
std::string Minutes(double seconds) {
  return fmt::format("{}:{:02}", static_cast<int>(seconds) / 60, static_cast<int>(seconds) % 60);
}

void PrintTable(const std::vector<CampaignRecord>& campaigns) {
  std::cout << "\n| mine | runs needed | win rate | run length | gold from orders | upgrades on arrival |\n"
               "|---|---|---|---|---|---|\n";
  // Rows follow the first campaign's list of all mines, so a mine that no campaign reached still
  // gets a row. At least one campaign is needed.
  for (const auto& [id, name] : campaigns.front().campaignMines) {
    int runs = 0, wins = 0, fewest = INT32_MAX, most = 0, upgrades = 0, reached = 0;
    double seconds = 0, shortest = 1e9, longest = 0, gold = 0;
    for (const CampaignRecord& campaign : campaigns) {
      for (const MineRecord& mine : campaign.mines) {
        if (mine.mine != id) continue;
        ++reached;
        runs += mine.runs;
        wins += mine.wins;
        fewest = std::min(fewest, mine.runs);
        most = std::max(most, mine.runs);
        gold += mine.goldFromOrders;
        upgrades += mine.upgradesOnArrival;
      }
      for (const RunRecord& run : campaign.runs) {
        if (run.mine != id) continue;
        seconds += run.seconds;
        shortest = std::min(shortest, run.seconds);
        longest = std::max(longest, run.seconds);
      }
    }
    // Leaves before the averages below, which divide by the number of campaigns that reached the
    // mine.
    if (reached == 0) {
      std::cout << fmt::format("| {} | not reached | | | | |\n", name);
      continue;
    }
    // Runs, gold and upgrades are averaged per campaign that reached the mine, the win rate and
    // length per run. Two campaigns with 6 and 9 runs and 12 wins in all show 7.5 (6-9) and 80%.
    std::cout << fmt::format("| {} | {:.1f} ({}-{}) | {:.0f}% | {} ({}-{}) | {:.0f} | {:.1f} |\n", name,
                             static_cast<double>(runs) / reached, fewest, most, 100.0 * wins / std::max(runs, 1),
                             Minutes(seconds / std::max(runs, 1)), Minutes(shortest), Minutes(longest), gold / reached,
                             static_cast<double>(upgrades) / reached);
  }
}

}  // namespace

int main(int count, char** words) {
  int seeds = 5;
  uint64_t firstSeed = 1;
  int unpreparedRuns = 4;
  CLI::App app("Plays the campaign from a new save and prints how each mine went.", "campaign_bench");
  app.add_option("--seeds", seeds, "How many play-throughs")->capture_default_str();
  app.add_option("--first-seed", firstSeed, "The seed of the first play-through")->capture_default_str();
  app.add_option("--unprepared-runs", unpreparedRuns, "Runs in the last mine with no upgrades, for each seed")
      ->capture_default_str();
  CLI11_PARSE(app, count, words);

  try {
    std::vector<CampaignRecord> campaigns;
    int unpreparedWins = 0;
    for (uint64_t seed = firstSeed; seed < firstSeed + seeds; ++seed) {
      // Lives for one round of the loop, so each seed's install is gone before the next is made.
      const FreshInstall install(seed);
      CampaignRecord campaign = Campaign(seed).Play();
      // Refers into campaign.runs, so it must not be used after the campaign is moved below.
      const RunRecord& first = campaign.runs.front();
      double total = 0;
      for (const RunRecord& run : campaign.runs) total += run.seconds;
      std::cout << fmt::format("seed {}: {} in {} runs and {} of play; first run {} in {}, {} an order\n", seed,
                               campaign.isFinished ? "finished" : "stuck", campaign.runs.size(), Minutes(total),
                               Value(first.outcome).ToText(), Minutes(first.seconds),
                               campaign.firstRunFillsAnOrder ? "fills" : "does not fill")
                << std::flush;
      campaigns.push_back(std::move(campaign));
    }
    // Goes through the same seeds again, each with an install of its own; zero unprepared runs
    // skips it.
    for (uint64_t seed = firstSeed; seed < firstSeed + seeds && unpreparedRuns > 0; ++seed) {
      unpreparedWins += WinsInTheLastMineUnprepared(seed, unpreparedRuns);
    }

    PrintTable(campaigns);
    if (unpreparedRuns > 0) {
      std::cout << fmt::format("\nThe last mine with no upgrades: {} of {} runs won\n", unpreparedWins,
                               unpreparedRuns * seeds);
    }
    return 0;
  } catch (const std::exception& error) {
    // One failed play-through ends the whole bench without the tables, though the lines of the
    // seeds already finished have been printed.
    std::cerr << "campaign_bench: " << error.what() << '\n';
    return 1;
  }
}
