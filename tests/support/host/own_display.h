// A display server of the test's own: nothing on a desktop can cover its window, and no desktop is needed.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

class OwnDisplay {
 public:
  // One screen of that size and depth, such as "640x1200x24".
  explicit OwnDisplay(const std::string& screen = "640x1200x24");
  OwnDisplay(const OwnDisplay&) = delete;
  ~OwnDisplay();

  struct Place {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
  };
  // Where a window that shows lies on the screen, as the server has it; the topmost one, when there are several.
  std::optional<Place> PlaceOfAWindow() const;

  // Empty when the server could not be started.
  std::string name;

 private:
  pid_t server = -1;
};
