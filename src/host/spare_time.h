// Work done ahead, in the time that frames leave over: what a burst of the game's work would otherwise
// make all at once. The window hands it what is left of each frame.
#pragma once

#include <chrono>
#include <functional>

namespace SpareTime {

using Deadline = std::chrono::steady_clock::time_point;

// A piece of work returns whether it has made all it wants; it is asked again in later frames.
void Add(std::function<bool(Deadline)> work);
// Runs the pieces in the order they were added until the deadline. True when none wants more.
bool Use(Deadline deadline);

}  // namespace SpareTime
