// What the player is doing with fingers, mouse and keyboard in this frame. The mouse is a finger
// while its primary button is held. Positions are screen pixels from the bottom left.
#pragma once

#include <boost/describe/enum.hpp>
#include <string>
#include <vector>

#include "base/event.h"
#include "base/vector.h"

// clang-format off
enum class Key {
  None, Backspace, Tab, Return, Escape, Space, Delete, Home, End, LeftArrow, RightArrow, UpArrow, DownArrow, BackQuote,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12
};
// clang-format on
BOOST_DESCRIBE_ENUM(Key, None, Backspace, Tab, Return, Escape, Space, Delete, Home, End, LeftArrow, RightArrow, UpArrow,
                    DownArrow, BackQuote, A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
                    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12)

enum class PointerButton { Primary, Secondary };

struct Finger {
  // Tells it from the other fingers on the screen.
  int id = 0;
  Vector2 screenPosition{};
  // A frame ago.
  Vector2 lastScreenPosition{};
  Vector2 startScreenPosition{};

  bool IsOverUI() const;
};

// A key going down or repeating, or a piece of typed text.
struct Keystroke {
  Key key = Key::None;
  std::string text;
};

namespace Input {

// In each frame: down for new fingers, update for every finger that stays, up for those that left,
// and then the gesture, if any finger stays. No finger goes down and up in the same frame.
Event<const Finger&>& OnFingerDown();
Event<const Finger&>& OnFingerUpdate();
Event<const Finger&>& OnFingerUp();
Event<const std::vector<Finger>&>& OnGesture();
const std::vector<Finger>& Fingers();
// Without multi-touch, a finger that lands beside another is ignored for as long as it stays.
void SetMultiTouch(bool enabled);
bool IsMultiTouch();

// Where the mouse is, or where the first finger last was.
Vector2 PointerPosition();
bool IsPointerHeld(PointerButton button = PointerButton::Primary);
bool WasPointerPressed(PointerButton button = PointerButton::Primary);
// Notches turned in this frame; positive is up and right.
Vector2 Wheel();
// Whether a touch there would land on a widget.
bool IsOverUI(Vector2 screenPoint);

bool IsKeyHeld(Key key);
bool WasKeyPressed(Key key);
bool WasKeyReleased(Key key);
// The arrows and WASD, each axis -1, 0 or 1. They rest while text is being entered.
Vector2 Axes();
// This frame's, in order.
const std::vector<Keystroke>& Keystrokes();

// Set by the text input that has the focus. The window raises an on-screen keyboard for it.
void SetEnteringText(bool entering);
bool IsEnteringText();

// Raised in every frame once all of the above is up to date.
Event<>& OnPolled();

}  // namespace Input
