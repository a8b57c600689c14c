// Where input comes in: the window, a test or the playtest tool reports it here at any time, and
// the game sees it from the next frame on. Positions are screen pixels from the bottom left.
#pragma once

#include <string_view>

#include "host/input/input.h"

namespace InputFeed {

// The finger that the mouse is while its primary button is held.
inline constexpr int kMouseFinger = -1;

void FingerDown(int id, Vector2 position);
// The mouse reports its moves with the button up too.
void FingerMove(int id, Vector2 position);
void FingerUp(int id, Vector2 position);
void SecondaryButton(bool isDown);
void Wheel(Vector2 notches);

// For a key that is already held, this is a repeat.
void KeyDown(Key key);
void KeyUp(Key key);
void Type(std::string_view text);

// Lets go of every finger and key, as when the window loses the focus.
void ReleaseAll();

}  // namespace InputFeed
