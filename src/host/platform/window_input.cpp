/*
 * FeedInput sorts SDL events by type and hands each to a helper or straight to InputFeed. Mouse
 * and touch positions both pass through ScreenPoint, which gives pixels from the screen's bottom
 * left. It uses the margin held by Screen, so Screen has to know the window's current size in
 * pixels before events are fed. The mouse is fed as one more finger, under its own id.
 */
#include "host/platform/window_input.h"

#include <SDL2/SDL.h>

#include <limits>

#include "host/input/input_feed.h"
#include "host/platform/screen.h"
#include "host/raster/quad.h"

namespace {

// Keys go by their place, so that WASD lies together on every layout.
Key KeyAt(SDL_Scancode place) {
  // Counts on Key listing the letters, and F1 to F12, in the same unbroken order as SDL: C lies 2
  // after A there, so it becomes the key 2 after Key::A.
  const auto inRow = [place](SDL_Scancode first, Key firstKey) {
    return Key{static_cast<int>(firstKey) + (place - first)};
  };
  if (place >= SDL_SCANCODE_A && place <= SDL_SCANCODE_Z) return inRow(SDL_SCANCODE_A, Key::A);
  if (place >= SDL_SCANCODE_F1 && place <= SDL_SCANCODE_F12) return inRow(SDL_SCANCODE_F1, Key::F1);
  switch (place) {
    case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
    case SDL_SCANCODE_TAB: return Key::Tab;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return Key::Return;
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK: return Key::Escape;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_DELETE: return Key::Delete;
    case SDL_SCANCODE_HOME: return Key::Home;
    case SDL_SCANCODE_END: return Key::End;
    case SDL_SCANCODE_LEFT: return Key::LeftArrow;
    case SDL_SCANCODE_RIGHT: return Key::RightArrow;
    case SDL_SCANCODE_UP: return Key::UpArrow;
    case SDL_SCANCODE_DOWN: return Key::DownArrow;
    case SDL_SCANCODE_GRAVE: return Key::BackQuote;
    default: return Key::None;
  }
}

// From shares of the window, counted from its top left.
Vector2 ScreenPoint(SDL_Window& window, Vector2 share) {
  Vector2Int pixels{};
  SDL_GetWindowSizeInPixels(&window, &pixels.x, &pixels.y);
  // SDL counts y downwards and the screen upwards, hence 1 - y. In a window of 1000 by 960 with a
  // margin of 230, the share (0.5, 0.25) becomes (500 - 230, 0.75 * 960) = (270, 720).
  return {share.x * pixels.x - Screen::LeftMargin(), (1 - share.y) * pixels.y};
}

Vector2 MousePoint(SDL_Window& window, int x, int y) {
  Vector2Int size{};
  SDL_GetWindowSize(&window, &size.x, &size.y);
  // Mouse events come in window units, which on a high-density display are not pixels. Dividing by
  // the size in the same units gives the share that ScreenPoint expects.
  return ScreenPoint(window, QuadRules::CentreOf(x, y) / Vector2(size));
}

// Widgets that wait just off the screen must not be reached through the bars.
bool IsOnScreen(Vector2 point) { return point.x >= 0 && point.x < Screen::Width(); }

void FeedButton(const SDL_MouseButtonEvent& event, SDL_Window& window) {
  const bool isDown = event.state == SDL_PRESSED;
  if (event.button == SDL_BUTTON_RIGHT) InputFeed::SecondaryButton(isDown);
  if (event.button != SDL_BUTTON_LEFT) return;

  const Vector2 point = MousePoint(window, event.x, event.y);
  // A release counts wherever it happens. If it were dropped over a bar, a press begun on the
  // screen would never end.
  if (!isDown) InputFeed::FingerUp(InputFeed::kMouseFinger, point);
  if (isDown && IsOnScreen(point)) InputFeed::FingerDown(InputFeed::kMouseFinger, point);
}

void FeedTouch(const SDL_TouchFingerEvent& event, SDL_Window& window) {
  // A touchpad's fingers move the mouse instead.
  if (SDL_GetTouchDeviceType(event.touchId) != SDL_TOUCH_DEVICE_DIRECT) return;
  // SDL's finger ids have 64 bits. The mask keeps the low 31, so the id fits an int, is not
  // negative, and is the same from a finger's touch to its lift.
  const int id = static_cast<int>(event.fingerId & std::numeric_limits<int>::max());
  const Vector2 point = ScreenPoint(window, {event.x, event.y});
  if (event.type == SDL_FINGERDOWN && IsOnScreen(point)) InputFeed::FingerDown(id, point);
  // Moves and lifts skip the check for the screen, so a drag may run out over the bars and still
  // end.
  if (event.type == SDL_FINGERMOTION) InputFeed::FingerMove(id, point);
  if (event.type == SDL_FINGERUP) InputFeed::FingerUp(id, point);
}

void FeedKey(const SDL_KeyboardEvent& event) {
  const Key key = KeyAt(event.keysym.scancode);
  if (key == Key::None) return;
  // SDL repeats the key-down event while a key is held, and each repeat is passed on as another
  // KeyDown.
  event.state == SDL_PRESSED ? InputFeed::KeyDown(key) : InputFeed::KeyUp(key);
}

}  // namespace

void FeedInput(const SDL_Event& event, SDL_Window& window) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return FeedButton(event.button, window);
    case SDL_MOUSEMOTION:
      return InputFeed::FingerMove(InputFeed::kMouseFinger, MousePoint(window, event.motion.x, event.motion.y));
    case SDL_MOUSEWHEEL: return InputFeed::Wheel({event.wheel.preciseX, event.wheel.preciseY});
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: return FeedTouch(event.tfinger, window);
    case SDL_KEYDOWN:
    case SDL_KEYUP: return FeedKey(event.key);
    case SDL_TEXTINPUT: return InputFeed::Type(event.text.text);
    default: return;
  }
}
