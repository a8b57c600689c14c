#include "host/platform/error_box.h"

#include <SDL2/SDL.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

// The signals that end the game, and with it the box that it shows.
constexpr std::array kEndingSignals{SIGINT, SIGTERM, SIGHUP};
// What the box's process tells when the desktop could not show the box.
constexpr int kNotShown = 1;

bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

// A video driver that draws nowhere shows no box either.
bool IsDisplayThere() {
  if (const char* driver = std::getenv("SDL_VIDEODRIVER")) {
    const std::string_view name(driver);
    if (name == "dummy" || name == "offscreen") return false;
  }
  return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY");
}

// Read by the game's handler, which may run on any of its threads: the box's process, once it is known,
// and whether an ending signal came before that.
std::atomic<pid_t> boxGroup = 0;
std::atomic<bool> wasGameEnded = false;

// In the game: ends the box's process and whatever it started, which wait for nothing.
void EndBoxWithGame(int) {
  wasGameEnded = true;
  if (const pid_t group = boxGroup; group > 0) kill(-group, SIGKILL);
}

// In the box's process and below it: the desktop's box may run in a process of its own again, which
// would otherwise live on with the box on the screen.
void EndBoxGroup(int) { kill(0, SIGKILL); }

// The game's own handlers while its box shows, and the ones before it again afterwards.
class EndingSignalsEndTheBox {
 public:
  EndingSignalsEndTheBox() {
    wasGameEnded = false;
    struct sigaction ending {};
    ending.sa_handler = EndBoxWithGame;
    sigemptyset(&ending.sa_mask);
    for (size_t i = 0; i < kEndingSignals.size(); ++i) {
      sigaction(kEndingSignals[i], nullptr, &before[i]);
      // A game started with nohup keeps its box when the terminal closes, as it would keep its window.
      if (kEndingSignals[i] == SIGHUP && before[i].sa_handler == SIG_IGN) {
        isHangUpIgnored = true;
        continue;
      }
      sigaction(kEndingSignals[i], &ending, nullptr);
    }
  }
  EndingSignalsEndTheBox(const EndingSignalsEndTheBox&) = delete;
  ~EndingSignalsEndTheBox() {
    for (size_t i = 0; i < kEndingSignals.size(); ++i) sigaction(kEndingSignals[i], &before[i], nullptr);
  }

  bool IsHangUpIgnored() const { return isHangUpIgnored; }

 private:
  std::array<struct sigaction, kEndingSignals.size()> before{};
  bool isHangUpIgnored = false;
};

// Everything the game has open beyond its standard streams: the data folder, its locks and the save.
// A box that held them would keep the folder taken if it ever outlived the game.
void CloseAllButStandardStreams() {
  constexpr unsigned kFirst = STDERR_FILENO + 1;
  if (close_range(kFirst, ~0U, 0) == 0) return;
  // A kernel older than close_range.
  rlimit limit{};
  const long most = getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
                        ? static_cast<long>(limit.rlim_cur)
                        : sysconf(_SC_OPEN_MAX);
  for (long descriptor = kFirst; descriptor < most; ++descriptor) close(static_cast<int>(descriptor));
}

// The box's process: a group of its own, which the game ends whole, holding nothing of the game's, and
// ending on the game's ending signals and on the game's death, however the game ends.
[[noreturn]] void ShowAsBox(pid_t game, bool isHangUpIgnored, const std::string& title, const std::string& text) {
  if (setpgid(0, 0) != 0) _exit(kNotShown);

  struct sigaction ending {};
  ending.sa_handler = EndBoxGroup;
  sigemptyset(&ending.sa_mask);
  sigset_t unblocked;
  sigemptyset(&unblocked);
  for (const int signal : kEndingSignals) {
    sigaddset(&unblocked, signal);
    if (signal == SIGHUP && isHangUpIgnored) continue;
    sigaction(signal, &ending, nullptr);
  }
  sigprocmask(SIG_UNBLOCK, &unblocked, nullptr);
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  // A game that ended before the line above would send nothing.
  if (getppid() != game) _exit(kNotShown);

  CloseAllButStandardStreams();
  const bool isShown = SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) == 0;
  _exit(isShown ? EXIT_SUCCESS : kNotShown);
}

}  // namespace

bool ErrorBox::IsFitting() { return !isatty(fileno(stderr)) && IsDisplayThere() && !IsSet("CI"); }

bool ErrorBox::Show(const std::string& title, const std::string& text) {
  const EndingSignalsEndTheBox signals;
  const pid_t game = getpid();
  const pid_t box = fork();
  if (box == 0) ShowAsBox(game, signals.IsHangUpIgnored(), title, text);
  if (box < 0) return false;

  // Here too, so that the group is there before the first signal that would end it.
  setpgid(box, box);
  boxGroup = box;
  if (wasGameEnded) kill(-box, SIGKILL);
  int status = 0;
  pid_t waited;
  do {
    waited = waitpid(box, &status, 0);
  } while (waited < 0 && errno == EINTR);
  boxGroup = 0;
  return waited == box && WIFEXITED(status) && WEXITSTATUS(status) == EXIT_SUCCESS;
}
