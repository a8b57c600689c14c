// Whether the device has a network at all. That a server answers is another matter.
#pragma once

#include <optional>

enum class Reachability { NotReachable, CarrierNetwork, LocalNetwork };

namespace Network {

Reachability CurrentReachability();
inline bool IsReachable() { return CurrentReachability() != Reachability::NotReachable; }

// Fixes the answer for this run of the application, as a test needs it.
void OverrideReachability(std::optional<Reachability> reachability);

}  // namespace Network
