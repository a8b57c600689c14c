// The desktop's own message box for a start that is refused before, or instead of, the game's window:
// a player who started the game from a file manager or a menu has no terminal to read the line in.
#pragma once

#include <string>

namespace ErrorBox {

// Whether a box would reach anybody: stderr is no terminal, a display is there, and CI is not set.
bool IsFitting();

// Shows the text with one button and waits for it. Needs no window and no initialised video; false
// when the desktop could not show it.
bool Show(const std::string& title, const std::string& text);

}  // namespace ErrorBox
