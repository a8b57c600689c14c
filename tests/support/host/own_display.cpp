#include "support/host/own_display.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;

// How often the server is told again to end, and how long it is given before it is killed.
constexpr auto kEndingRepeat = 10ms;
constexpr auto kEndingPatience = 10s;

// The server writes its number once it takes connections.
std::string ReadNumber(int from) {
  constexpr int kStartMilliseconds = 20000;
  std::string number;
  pollfd waiting{.fd = from, .events = POLLIN};
  for (char digit; poll(&waiting, 1, kStartMilliseconds) == 1 && read(from, &digit, 1) == 1 && digit != '\n';) {
    number += digit;
  }
  return number.empty() ? "" : ":" + number;
}

}  // namespace

OwnDisplay::OwnDisplay(const std::string& screen) {
  int ends[2];
  if (pipe(ends) != 0) return;
  server = fork();
  if (server == 0) {
    close(ends[0]);
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, STDOUT_FILENO);
    dup2(quiet, STDERR_FILENO);
    const std::string told = std::to_string(ends[1]);
    // A server resets whenever its last client leaves, and drops the connections that it took meanwhile:
    // a test that looks at the screen leaves it each time, and would drop the program that opens a window
    // just then, which no desktop does, as its own clients stay.
    execlp("Xvfb", "Xvfb", "-displayfd", told.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp", "-noreset",
           nullptr);
    _exit(127);
  }
  close(ends[1]);
  if (server > 0) name = ReadNumber(ends[0]);
  close(ends[0]);
}

OwnDisplay::~OwnDisplay() {
  if (server <= 0) return;
  // The server looks for a signal just before it sleeps: one that comes in between is seen only when the
  // server next wakes, which an idle server does after minutes. A signal that comes while it sleeps wakes it.
  for (const auto deadline = std::chrono::steady_clock::now() + kEndingPatience;
       std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(kEndingRepeat)) {
    kill(server, SIGTERM);
    if (waitpid(server, nullptr, WNOHANG) == server) return;
  }
  kill(server, SIGKILL);
  waitpid(server, nullptr, 0);
}

std::optional<OwnDisplay::Place> OwnDisplay::PlaceOfAWindow() const {
  Display* display = XOpenDisplay(name.c_str());
  if (!display) return std::nullopt;
  Window root, parent, *children = nullptr;
  unsigned count = 0;
  std::optional<Place> place;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
    for (unsigned index = 0; index < count; ++index) {
      XWindowAttributes attributes;
      if (XGetWindowAttributes(display, children[index], &attributes) && attributes.map_state == IsViewable)
        place = Place{attributes.x, attributes.y, attributes.width, attributes.height};
    }
    XFree(children);
  }
  XCloseDisplay(display);
  return place;
}
