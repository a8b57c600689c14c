#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <cstdlib>

#include "app/failure_notice.h"
#include "app/refusal.h"
#include "app/start.h"
#include "base/text.h"
#include "framework/persistence/database_service.h"
#include "host/data_folder_lock.h"
#include "host/host.h"
#include "host/log.h"
#include "host/memory.h"
#include "host/platform/display_loss.h"
#include "host/platform/error_box.h"
#include "host/platform/game_window.h"
#include "host/platform/screen.h"
#include "host/standard_streams.h"

namespace {

constexpr int kBadUsage = 2;
constexpr const char* kFailureTitle = "Deephaul cannot go on";

struct Arguments {
  std::string dataFolder;
  std::string assetFolder;
  std::optional<Vector2Int> size;
  StartOptions start;
};

// A relative path would name another folder from every folder that the game is started in, and the
// player would find a new game each time; such a variable is passed over, and that is said.
std::filesystem::path DefaultDataFolder() {
  std::vector<std::string> passedOver;
  const auto absolute = [&passedOver](const char* variable) -> std::optional<std::filesystem::path> {
    const char* value = std::getenv(variable);
    if (!value || !*value) return std::nullopt;
    if (*value == '/') return value;
    passedOver.push_back(fmt::format("{} is not an absolute path (\"{}\")", variable, value));
    return std::nullopt;
  };
  if (const auto dataHome = absolute("XDG_DATA_HOME")) return *dataHome / "deephaul";
  if (const auto home = absolute("HOME")) {
    for (const std::string& note : passedOver) fmt::print(stderr, "deephaul: {}, so it is not used\n", note);
    return *home / ".local/share/deephaul";
  }
  throw std::runtime_error(fmt::format("There is no home folder to save in{}; give --data-dir",
                                       passedOver.empty() ? "" : ": " + Text::Join(passedOver, ", ")));
}

void AddOptions(CLI::App& command, Arguments& arguments) {
  command.set_version_flag("--version", Application::ProductName() + " " + Application::Version());
  command.add_option("--data-dir", arguments.dataFolder, "Where the game is saved (default: $XDG_DATA_HOME/deephaul)")
      ->type_name("DIR");
  command.add_option("--assets", arguments.assetFolder, "Where the assets are (default: beside the program)")
      ->type_name("DIR");
  const auto readSize = [&arguments](const std::string& text) {
    arguments.size = Screen::ParseSize(text);
    if (!arguments.size)
      throw CLI::ValidationError(
          "--size", fmt::format("\"{}\" is not a size: give {}, such as 540x960", text, Screen::AcceptedSizes()));
  };
  command
      .add_option_function<std::string>(
          "--size", readSize,
          fmt::format("The window's size, {} (default: to fit the desktop)", Screen::AcceptedSizes()))
      ->type_name("WxH");
  command.add_flag("--dev", arguments.start.dev, "Make the developer tools available");
}

// The save that ends a game, by the player's wish, a signal or the display's going away.
void SaveAtQuit(Host& host) { host.Quit(); }

// The desktop's box, for where the data folder can hold no host by now. A failure that can be tried
// again is tried again for as long as the player asks, and the game ends well once a try mends it.
int ShowFailureBox(std::string failure, const Application::Retry& retry) {
  if (!retry) {
    ErrorBox::Show(kFailureTitle, Text::ToValidUtf8(failure));
    return EXIT_FAILURE;
  }
  constexpr size_t kTryAgain = 0;
  while (ErrorBox::Ask(kFailureTitle, Text::ToValidUtf8(failure), {"Try again", "Close"}) == kTryAgain) {
    const std::optional<std::string> stands = retry();
    if (!stands) return EXIT_SUCCESS;
    Log::Error(*stands);
    failure = *stands;
  }
  return EXIT_FAILURE;
}

int Play(const Arguments& arguments) {
  HostOptions options{.dataFolder = arguments.dataFolder};
  if (options.dataFolder.empty()) options.dataFolder = DefaultDataFolder();
  if (!arguments.assetFolder.empty()) {
    // Any other folder would only fail once the first scene loads, and then look like a fault of the game.
    if (!HoldsGameAssets(arguments.assetFolder)) {
      throw std::runtime_error(fmt::format("Cannot use the asset folder {}: it holds no game", arguments.assetFolder));
    }
    options.assetFolders = {arguments.assetFolder};
  }

  std::string failure;
  Application::Retry retry;
  std::shared_ptr<const DataFolderLock> folderLock;
  CheckInstalledWhole(AssetFoldersOf(options));
  DatabaseService::CheckFolderFits(options.dataFolder);
  {
    Host host(options);
    // Kept past this host, so that no other game can take the folder while the notice shows.
    folderLock = DataFolderLock::Hold(options.dataFolder);
    GameWindow window(host, arguments.size);
    const DisplayLoss::LastWords lastWords([&host](const std::string& what) {
      SaveAtQuit(host);
      fmt::print(stderr, "deephaul: {}{}\n", what, Application::Failure() ? "" : "; the game was saved first");
    });
    StartGame(arguments.start);
    window.Run();
    SaveAtQuit(host);

    if (!Application::Failure()) return EXIT_SUCCESS;
    // Nobody would be there to close the notice.
    if (std::getenv("CI") || !window.CanBeSeen()) return EXIT_FAILURE;
    failure = *Application::Failure();
    // Where the game left it, should the player have moved it in play.
    options.dataFolder = host.Options().dataFolder;
    retry = Application::FailureRetry();
  }

  // A fresh host, in which nothing is left of the failed game. A data folder that can hold none by now,
  // such as one made read-only in play, would otherwise put its own refusal, as if of a start, in the
  // place of the failure; the desktop's box tells the failure then.
  std::optional<Host> host;
  try {
    host.emplace(options);
  } catch (const std::exception&) {
    return ShowFailureBox(failure, retry);
  }
  GameWindow window(*host, arguments.size);
  bool isMended = false;
  Application::Retry tryAgain;
  if (retry) {
    tryAgain = [&retry, &isMended] {
      const std::optional<std::string> stands = retry();
      isMended = !stands;
      return stands;
    };
  }
  ShowFailureNotice(failure, tryAgain);
  window.Run();
  return isMended ? EXIT_SUCCESS : EXIT_FAILURE;
}

}  // namespace

int main(int argc, char** argv) {
  StandardStreams::OpenClosedOnes();
  Memory::ShareOnePool();
  CLI::App command("Dig deep, fill your bag and make it back to the pod.", "deephaul");
  Arguments arguments;
  try {
    AddOptions(command, arguments);
    command.parse(argc, argv);
    // A player's terminal hears of warnings and errors, and of nothing else unless a developer asks.
    Log::SetEchoInfo(arguments.start.dev);
    return Play(arguments);
  } catch (const CLI::Success& helpOrVersion) {
    return command.exit(helpOrVersion);
  } catch (const CLI::ParseError& error) {
    fmt::print(stderr, "deephaul: {}\n", error.what());
    return kBadUsage;
  } catch (const std::exception& error) {
    // Before the game's window, or without one: the second start on a data folder, for one.
    return RefuseStart(error.what());
  }
}
