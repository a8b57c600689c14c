// The playtest tool: runs the real game from a script, with no window and on a virtual clock.
#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <fstream>
#include <iostream>

#include "app/start.h"
#include "base/collections.h"
#include "base/reflect.h"
#include "framework/persistence/database_service.h"
#include "host/data_folder_lock.h"
#include "host/host.h"
#include "host/log.h"
#include "host/platform/screen.h"
#include "host/random.h"
#include "host/scene/scene_object.h"
#include "host/standard_streams.h"
#include "host/time.h"
#include "monkey.h"
#include "staging.h"
#include "support/game/autopilot.h"
#include "support/host/host_test.h"
#include "support/host/play_script.h"

namespace {

struct Arguments {
  std::string dataFolder;
  std::string assetFolder;
  std::string size = "540x960";
  uint64_t seed = 1;
  bool dev = false;
  bool verbose = false;
  std::string script;
};

// A second run on the same data folder goes on from the moment at which the first one ended, since a
// save from the future would look like a tampered clock.
class KeptClock {
 public:
  // Before the host starts.
  static DateTime Load(const std::filesystem::path& dataFolder) {
    double seconds = 0;
    std::ifstream(dataFolder / kFileName) >> seconds;
    return First().AddSeconds(seconds);
  }
  // In the data folder where the running game has it now, which the script may have moved.
  static void Save() {
    std::ofstream(Application::PersistentDataPath() / kFileName)
        << std::fixed << (Time::UtcNow() - First()).TotalSeconds();
  }

 private:
  static constexpr const char* kFileName = "playtest-clock";
  static DateTime First() { return DateTime::Utc(2025, 3, 10, 12); }
};

// Only a run without a time limit of its own has to end.
void Autoplay(Player& player, const PlayArguments& arguments) {
  const bool isTimed = !arguments.line.empty();
  const RunOutcome outcome = Autopilot(player).Play(isTimed ? arguments.Numbers(1)[0] : Autopilot::kUsualPatience);
  if (outcome == RunOutcome::Running && !isTimed) throw PlayError("the run does not end");
  std::cout << "autoplay: " << Value(outcome).ToText() << std::endl;
}

// For a popup that shows one thing after another, however many there are.
void TapThrough(Player& player, const PlayArguments& arguments) {
  constexpr int kMostTaps = 30;
  for (int taps = 0; player.Sees(arguments.Text()); ++taps) {
    if (taps == kMostTaps) throw PlayError("it does not go away");
    player.Tap(Vector2(Screen::Width() / 20, Screen::Height() / 2));
    player.Wait(1);
  }
}

// The texts and places of what is visible at and below an object.
std::string LookOf(const Player& player, const std::string& name) {
  const std::vector<Sighting> found = player.Find(name);
  if (found.empty()) throw PlayError("it is not visible");

  std::string look;
  for (const Sighting& part : player.Look()) {
    if (!part.object->IsBelowOrSame(*found.front().object)) continue;
    // Its middle, which a pulse does not move.
    const float x = part.rect.position.x + part.rect.size.x / 2;
    look += fmt::format("\n{} at {:.1f} \"{}\"", part.object->Name(), x, part.text);
  }
  return look;
}

void AddMemoryCommands(PlayScript& script, const Player& player) {
  const auto looks = std::make_shared<OrderedMap<std::string, std::string>>();
  const auto compare = [looks, &player](bool mustBeSame, const PlayArguments& arguments) {
    const std::string* before = FindValue(*looks, arguments.Text());
    if (!before) throw PlayError("it was not remembered");
    const std::string now = LookOf(player, arguments.Text());
    if ((now == *before) != mustBeSame) throw PlayError(fmt::format("it was{}\nand is{}", *before, now));
  };
  script.AddCommand("remember", [looks, &player](const PlayArguments& arguments) {
    (*looks)[arguments.Text()] = LookOf(player, arguments.Text());
  });
  script.AddCommand("same", std::bind_front(compare, true));
  script.AddCommand("changed", std::bind_front(compare, false));
}

void Play(const Arguments& arguments) {
  std::ifstream file;
  if (arguments.script != "-") file.open(arguments.script);
  if (!file || std::filesystem::is_directory(arguments.script)) {
    throw std::runtime_error("Cannot read the script " + arguments.script);
  }

  const TemporaryFolder freshFolder;
  HostOptions options;
  options.dataFolder = arguments.dataFolder.empty() ? freshFolder.Path().string() : arguments.dataFolder;
  if (!arguments.assetFolder.empty()) {
    if (!HoldsGameAssets(arguments.assetFolder))
      throw std::runtime_error("No game in the asset folder " + arguments.assetFolder);
    options.assetFolders = {arguments.assetFolder};
  }
  const std::optional<Vector2Int> size = Screen::ParseSize(arguments.size);
  if (!size)
    throw std::runtime_error(
        fmt::format("--size \"{}\" is not a size: give {}, such as 540x960", arguments.size, Screen::AcceptedSizes()));

  CheckInstalledWhole(AssetFoldersOf(options));
  DatabaseService::CheckFolderFits(options.dataFolder);
  std::optional<Host> host;
  const auto startHost = [&] {
    // A restart goes on where the game left the data folder, should the script have moved it.
    if (host) options.dataFolder = host->Options().dataFolder;
    host.reset();
    options.virtualStart = KeptClock::Load(options.dataFolder);
    // Seeded alike, a later start on the same save would hand out the first one's ids again.
    Entropy::Fix(arguments.seed ^ (static_cast<uint64_t>(options.virtualStart->Ticks()) << 8));
    Log::SetEchoInfo(arguments.verbose);
    host.emplace(options);
    Screen::SetWindowSize(*size);
  };
  startHost();
  // Kept across restarts, so that no other game can take the folder in between.
  const std::shared_ptr<const DataFolderLock> folderLock = DataFolderLock::Hold(options.dataFolder);

  Player player;
  PlayScript script(player, std::cout);
  script.AddCommand("autoplay", std::bind_front(&Autoplay, std::ref(player)));
  script.AddCommand("tapthrough", std::bind_front(&TapThrough, std::ref(player)));
  AddMemoryCommands(script, player);
  AddStagingCommands(script);
  AddMonkeyCommand(script, player, arguments.seed);
  const auto quit = [&] {
    KeptClock::Save();
    host->Quit();
    script.CheckHealth();
  };
  script.AddCommand("restart", [&](const PlayArguments&) {
    quit();
    startHost();
    script.WatchLog();
    StartGame({.dev = arguments.dev});
  });

  StartGame({.dev = arguments.dev});
  try {
    script.Run(file.is_open() ? file : std::cin);
  } catch (const PlayError&) {
    KeptClock::Save();
    throw;
  }
  quit();
}

}  // namespace

int main(int count, char** words) {
  StandardStreams::OpenClosedOnes();
  Arguments arguments;
  CLI::App app("Plays Deephaul from a script, with no window and as fast as it can.", "playtest");
  app.add_option("--data-dir", arguments.dataFolder, "Where saves are kept (default: a fresh temporary folder)");
  app.add_option("--assets", arguments.assetFolder, "The asset folder");
  app.add_option("--size", arguments.size, "The screen's size, " + Screen::AcceptedSizes())->capture_default_str();
  app.add_option("--seed", arguments.seed, "One seed gives one play-through")->capture_default_str();
  app.add_flag("--dev", arguments.dev, "Make the developer tools available");
  app.add_flag("--verbose", arguments.verbose, "Print the informational lines of the log too");
  app.add_option("SCRIPT", arguments.script, "One command a line; - is standard input")->required();
  CLI11_PARSE(app, count, words);

  try {
    Play(arguments);
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "playtest: " << error.what() << '\n';
    return 1;
  }
}
