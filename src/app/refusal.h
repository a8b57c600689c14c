// How a start that cannot go on tells the player why: the one line on stderr, and, for a player who did
// not start the game from a terminal, the same line in the desktop's message box.
#pragma once

#include <string>

// Prints "deephaul: LINE" and, where fitting, shows the box until it is closed. Gives the exit status.
int RefuseStart(const std::string& line);
