#include "host/platform/error_box.h"

#include <SDL2/SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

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

}  // namespace

bool ErrorBox::IsFitting() { return !isatty(fileno(stderr)) && IsDisplayThere() && !IsSet("CI"); }

bool ErrorBox::Show(const std::string& title, const std::string& text) {
  return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) == 0;
}
