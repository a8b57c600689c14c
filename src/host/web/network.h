// Whether the device has a network at all. That a server answers is another matter.
#pragma once

#include <optional>

enum class Reachability { NotReachable, CarrierNetwork, LocalNetwork };

namespace Network {

Reachability CurrentReachability();
inline bool IsReachable() { return CurrentReachability() != Reachability::NotReachable; }

// Fixes the answer for this run of the application, as a test needs it.
void OverrideReachability(std::optional<Reachability> reachability);
// Gives every later request this time-out in place of its own, so that a test need not sit it out.
void OverrideTimeout(std::optional<int> seconds);
std::optional<int> TimeoutOverride();

}  // namespace Network
