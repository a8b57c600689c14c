#include "host/platform/display_loss.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <utility>

namespace {

std::function<void()>& Words() {
  static std::function<void()> words;
  return words;
}

// Whatever handled the loss before, to have it back once the words are no longer wanted.
XIOErrorHandler& Before() {
  static XIOErrorHandler before = nullptr;
  return before;
}

// Xlib ends the process when this returns, and the connection cannot be used again, so it never returns.
int OnIoError(Display*) {
  static bool hasSpoken = false;
  // Whatever the words ask of the dead display comes back here, and must not run them twice.
  if (!std::exchange(hasSpoken, true) && Words()) {
    try {
      Words()();
    } catch (const std::exception& error) {
      std::fprintf(stderr, "%s\n", error.what());
    }
  }
  std::fflush(nullptr);
  // Destructors and exit handlers would talk to the display again.
  _exit(DisplayLoss::kExitStatus);
}

}  // namespace

DisplayLoss::LastWords::LastWords(std::function<void()> words) {
  Words() = std::move(words);
  Before() = XSetIOErrorHandler(&OnIoError);
}

DisplayLoss::LastWords::~LastWords() {
  XSetIOErrorHandler(std::exchange(Before(), nullptr));
  Words() = nullptr;
}
