// The desktop's own message box for a start that is refused before, or instead of, the game's window:
// a player who started the game from a file manager or a menu has no terminal to read the line in.
// The box shows from a process of its own, which holds nothing of the game's but its standard streams
// and ends with the game: on SIGINT, SIGTERM or SIGHUP to the game, and when the game dies however.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace ErrorBox {

// Whether a box would reach anybody: stderr is no terminal, a display is there, and CI is not set.
bool IsFitting();

// Shows the text with one button and waits for it. Needs no window and no initialised video. True once
// the player has closed it; false when the desktop could not show it, or a signal ended the game's wait
// (a SIGHUP that the game ignores, as under nohup, leaves the box up).
bool Show(const std::string& title, const std::string& text);
// Shows the text with these buttons, from left to right, and waits for one: its index, or nothing when
// the desktop could not show the box or it was closed without a button. Return presses the first and
// Escape the last.
std::optional<size_t> Ask(const std::string& title, const std::string& text, const std::vector<std::string>& buttons);

}  // namespace ErrorBox
