// The message box that tells the player why the game cannot go on. It is drawn with the host's own
// widgets and no asset but the font, since the assets may be the trouble and not every desktop has a
// message box of its own.
#pragma once

#include <string>

// Shows it in the current Host. Its button asks the application to quit.
void ShowFailureNotice(const std::string& message);
