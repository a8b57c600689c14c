#include "host/platform/display_loss.h"

#include <X11/Xlib.h>
#include <fmt/format.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <utility>

namespace {

std::function<void(const std::string&)>& Words() {
  static std::function<void(const std::string&)> words;
  return words;
}

// Whatever handled the loss before, to have it back once the words are no longer wanted.
struct Handlers {
  XIOErrorHandler io = nullptr;
  XErrorHandler request = nullptr;
};

Handlers& Before() {
  static Handlers before;
  return before;
}

[[noreturn]] void SpeakAndEnd(const std::string& what) {
  static bool hasSpoken = false;
  // Whatever the words ask of the dead display comes back here, and must not run them twice.
  if (!std::exchange(hasSpoken, true) && Words()) {
    try {
      Words()(what);
    } catch (const std::exception& error) {
      std::fprintf(stderr, "%s\n", error.what());
    }
  }
  std::fflush(nullptr);
  // Destructors and exit handlers would talk to the display again.
  _exit(DisplayLoss::kExitStatus);
}

// Xlib ends the process when this returns, and the connection cannot be used again, so it never returns.
int OnIoError(Display*) { SpeakAndEnd("The connection to the display was lost"); }

// The window library expects no refused request outside the few calls that catch their own, and
// Xlib's default ends the process at once: another program that destroys the game's window does it.
int OnRefusedRequest(Display* display, XErrorEvent* error) {
  char text[256] = "";
  XGetErrorText(display, error->error_code, text, sizeof text);
  SpeakAndEnd(fmt::format("The display refused a request of the game ({})", text));
}

}  // namespace

DisplayLoss::LastWords::LastWords(std::function<void(const std::string& what)> words) {
  Words() = std::move(words);
  Before() = {.io = XSetIOErrorHandler(&OnIoError), .request = XSetErrorHandler(&OnRefusedRequest)};
}

DisplayLoss::LastWords::~LastWords() {
  const Handlers before = std::exchange(Before(), {});
  XSetIOErrorHandler(before.io);
  XSetErrorHandler(before.request);
  Words() = nullptr;
}
