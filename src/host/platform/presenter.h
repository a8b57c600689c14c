// Shows draw lists in a window: with the graphics card where there is one, and else with the painter.
// SDL_RENDER_DRIVER in the environment overrides the choice; "software" means the painter.
#pragma once

#include <chrono>
#include <memory>

class DrawList;
struct SDL_Window;

class Presenter {
 public:
  static std::unique_ptr<Presenter> For(SDL_Window& window);
  virtual ~Presenter() = default;

  // The picture goes so many pixels from the window's left edge; the rest of the window is black.
  virtual void Present(const DrawList& list, int leftMargin) = 0;
  // The graphics card has lost what it was given.
  virtual void ForgetTextures() {}
  // The window has lost what it showed, or may have: the next picture goes to all of it.
  virtual void ShowAllAgain() {}
  // What is left of a frame after the list was presented, the list as it was, goes to work that
  // makes the next pictures cheaper to paint. Returns whether none is left.
  virtual bool PaintAhead(const DrawList& /*list*/, std::chrono::steady_clock::time_point /*deadline*/) { return true; }
};
