// Standard input, output and error as the game needs them. A launcher or a service may start a program
// with some of them closed (`deephaul >&- 2>&-`); the next files that the game opens would then take
// their numbers, and whatever it writes to its output or its log would go into the data folder's files.
#pragma once

namespace StandardStreams {

// Opens /dev/null for each of the three that is closed. Called first in main, before anything opens a
// file.
void OpenClosedOnes();

}  // namespace StandardStreams
