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
#include <functional>
#include <optional>
#include <string_view>

namespace {

// The signals that end the game, and with it the box that it shows.
constexpr std::array kEndingSignals{SIGINT, SIGTERM, SIGHUP};
// What the box's process tells when the desktop could not show the box, and, from this on, which of its
// buttons was pressed.
constexpr int kNotShown = 1;
constexpr int kFirstButtonPressed = 16;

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
// ending on the game's ending signals and on the game's death, however the game ends. It exits with
// what the box gives.
[[noreturn]] void ShowAsBox(pid_t game, bool isHangUpIgnored, const std::function<int()>& box) {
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
  _exit(box());
}

// Shows the box from a process of its own, and waits for it: the process's exit status, or nothing
// when it could not start or did not end by itself.
std::optional<int> ShowFromItsOwnProcess(const std::function<int()>& box) {
  const EndingSignalsEndTheBox signals;
  const pid_t game = getpid();
  const pid_t child = fork();
  if (child == 0) ShowAsBox(game, signals.IsHangUpIgnored(), box);
  if (child < 0) return std::nullopt;

  // Here too, so that the group is there before the first signal that would end it.
  setpgid(child, child);
  boxGroup = child;
  if (wasGameEnded) kill(-child, SIGKILL);
  int status = 0;
  pid_t waited;
  do {
    waited = waitpid(child, &status, 0);
  } while (waited < 0 && errno == EINTR);
  boxGroup = 0;
  if (waited != child || !WIFEXITED(status)) return std::nullopt;
  return WEXITSTATUS(status);
}

}  // namespace

bool ErrorBox::IsFitting() { return !isatty(fileno(stderr)) && IsDisplayThere() && !IsSet("CI"); }

bool ErrorBox::Show(const std::string& title, const std::string& text) {
  return ShowFromItsOwnProcess([&] {
           return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) == 0
                      ? EXIT_SUCCESS
                      : kNotShown;
         }) == EXIT_SUCCESS;
}

std::optional<size_t> ErrorBox::Ask(const std::string& title, const std::string& text,
                                    const std::vector<std::string>& buttons) {
  const std::optional<int> status = ShowFromItsOwnProcess([&] {
    std::vector<SDL_MessageBoxButtonData> data;
    for (size_t i = 0; i < buttons.size(); ++i) {
      Uint32 flags = 0;
      if (i == 0) flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
      if (i + 1 == buttons.size()) flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
      data.push_back({.flags = flags, .buttonid = static_cast<int>(i), .text = buttons[i].c_str()});
    }
    const SDL_MessageBoxData box{.flags = SDL_MESSAGEBOX_ERROR | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT,
                                 .window = nullptr,
                                 .title = title.c_str(),
                                 .message = text.c_str(),
                                 .numbuttons = static_cast<int>(data.size()),
                                 .buttons = data.data(),
                                 .colorScheme = nullptr};
    int pressed = -1;
    if (SDL_ShowMessageBox(&box, &pressed) != 0 || pressed < 0) return kNotShown;
    return kFirstButtonPressed + pressed;
  });
  if (!status || *status < kFirstButtonPressed) return std::nullopt;
  return static_cast<size_t>(*status - kFirstButtonPressed);
}
