// The message box that tells the player why the game cannot go on. It is drawn with the host's own
// widgets and no asset but the font, since the assets may be the trouble and not every desktop has a
// message box of its own.
#pragma once

#include <string>

#include "host/host.h"

// Shows it in the current Host. Close asks the application to quit. A failure that can be tried again,
// such as a last save that found its file held by another program, has Try again beside it: the notice
// says that it is trying, then asks to quit when the try went well, or shows the failure that stands.
void ShowFailureNotice(const std::string& message, Application::Retry retry = {});
