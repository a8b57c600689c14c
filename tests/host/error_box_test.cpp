#include "host/platform/error_box.h"

#include <fmt/format.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "host/data_folder_lock.h"
#include "support/host/host_test.h"
#include "support/host/own_display.h"

namespace {

using namespace std::chrono_literals;

constexpr auto kPatience = 20s;
// How the test's game ends when its box did not show, or was ended; and when it could not take the folder.
constexpr int kUnshown = 3;
constexpr int kUnheld = 4;

// Waits for the condition, a little at a time, until the patience runs out; says whether it came.
template <typename Condition>
bool Eventually(Condition condition) {
  for (const auto deadline = std::chrono::steady_clock::now() + kPatience; !condition();) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(50ms);
  }
  return true;
}

// A process that has not ended; a zombie has, and only waits to be reaped.
bool IsRunning(pid_t process) {
  std::ifstream stat(fmt::format("/proc/{}/stat", process));
  std::string line;
  if (!std::getline(stat, line)) return false;
  return line.substr(line.rfind(')') + 2, 1) != "Z";
}

// The processes that the process started, and those that they started, as they are now.
std::vector<pid_t> DescendantsOf(pid_t ancestor) {
  std::vector<pid_t> found{ancestor};
  for (size_t next = 0; next < found.size(); ++next) {
    std::ifstream children(fmt::format("/proc/{}/task/{}/children", found[next], found[next]));
    for (pid_t child; children >> child;) found.push_back(child);
  }
  found.erase(found.begin());
  return found;
}

// What the process holds open inside the folder.
std::vector<std::string> OpenIn(pid_t process, const std::filesystem::path& folder) {
  std::vector<std::string> held;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(fmt::format("/proc/{}/fd", process), error)) {
    const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
    if (target.starts_with(folder.string())) held.push_back(fmt::format("{} -> {}", entry.path().string(), target));
  }
  return held;
}

// A game in a process of its own that holds its data folder, as one whose last save failed does, and
// tells that failure in the desktop's box on the display, with one button or with Try again beside it.
class GameWithABox {
 public:
  GameWithABox(const std::filesystem::path& folder, const std::string& display, bool asks) {
    game = fork();
    if (game != 0) return;
    setenv("DISPLAY", display.c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    try {
      const auto lock = DataFolderLock::Hold(folder);
      constexpr const char* kTitle = "Deephaul cannot go on";
      constexpr const char* kText = "Cannot save the game: the disk is full";
      const bool isClosed =
          asks ? ErrorBox::Ask(kTitle, kText, {"Try again", "Close"}).has_value() : ErrorBox::Show(kTitle, kText);
      _exit(isClosed ? EXIT_SUCCESS : kUnshown);
    } catch (const std::exception&) {
      _exit(kUnheld);
    }
  }
  GameWithABox(const GameWithABox&) = delete;
  ~GameWithABox() {
    if (game <= 0) return;
    kill(game, SIGKILL);
    waitpid(game, nullptr, 0);
  }

  // The wait status, once the game has ended.
  std::optional<int> Ended() {
    int status = 0;
    if (waitpid(game, &status, WNOHANG) != game) return std::nullopt;
    game = -1;
    return status;
  }

  pid_t game = -1;
};

}  // namespace

TEST(ErrorBoxTest, EndsWithItsGameOnEachEndingSignalAndHoldsNothingOfTheDataFolder) {
  for (const auto& [signal, asks] : {std::pair{SIGTERM, false},
                                     {SIGINT, false},
                                     {SIGHUP, false},
                                     {SIGKILL, false},
                                     {SIGTERM, true},
                                     {SIGKILL, true}}) {
    SCOPED_TRACE(fmt::format("{}{}", strsignal(signal), asks ? ", with Try again" : ""));
    // The screen that the game's own window cannot show on.
    OwnDisplay display("540x960x8");
    if (display.name.empty()) GTEST_SKIP() << "No display server could be started: Xvfb is missing or failed";
    TemporaryFolder data;

    GameWithABox game(data.Path(), display.name, asks);
    ASSERT_TRUE(Eventually([&display] { return display.PlaceOfAWindow().has_value(); })) << "no box showed";
    const std::vector<pid_t> box = DescendantsOf(game.game);
    ASSERT_FALSE(box.empty());
    for (const pid_t process : box) EXPECT_THAT(OpenIn(process, data.Path()), testing::IsEmpty());

    kill(game.game, signal);
    std::optional<int> status;
    ASSERT_TRUE(Eventually([&] { return (status = game.Ended()).has_value(); })) << "the game waited on";
    if (signal == SIGKILL) {
      EXPECT_TRUE(WIFSIGNALED(*status));
    } else {
      EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == kUnshown) << "status " << *status;
    }
    EXPECT_TRUE(Eventually([&box] { return std::ranges::none_of(box, IsRunning); })) << "the box outlived its game";
    EXPECT_TRUE(Eventually([&display] { return !display.PlaceOfAWindow(); })) << "the box stayed on the screen";
    EXPECT_NO_THROW(DataFolderLock::Hold(data.Path()));
  }
}
