// The real window, and the loop that drives the current host in real time. Minimising pauses the
// host; closing, SIGINT, SIGTERM and SIGHUP end the loop.
#pragma once

#include <memory>
#include <optional>

#include "base/vector.h"

class Host;
union SDL_Event;

class GameWindow {
 public:
  // Without a size it is as large a portrait as fits the desktop. Throws when there is no display.
  GameWindow(Host& host, std::optional<Vector2Int> size);
  GameWindow(const GameWindow&) = delete;
  ~GameWindow();

  // Returns when the player, a signal or the game asks to quit.
  void Run();
  // False on a video driver that stands in for a display.
  bool CanBeSeen() const;

 private:
  struct Parts;

  void Handle(const SDL_Event& event);
  void Measure();
  bool ShrinkWhenTooLarge(Vector2Int pixels);
  void SetIcon();

  Host& host;
  std::unique_ptr<Parts> parts;
};
