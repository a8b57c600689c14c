/*
 * Tells the kind of network from the interfaces that the system lists, without sending anything.
 * The overrides, kept in process state, replace that answer and the time-out that web requests
 * read when they are sent.
 */
#include "host/web/network.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <memory>
#include <string_view>

#include "base/process_state.h"

namespace {

struct Override {
  std::optional<Reachability> reachability;
  std::optional<int> timeout;
};

bool IsConnected(const ifaddrs& link) {
  // An interface may be listed with no address at all, so the pointer is tested before the family
  // is read.
  const bool hasAddress =
      link.ifa_addr && (link.ifa_addr->sa_family == AF_INET || link.ifa_addr->sa_family == AF_INET6);
  return hasAddress && (link.ifa_flags & IFF_RUNNING) && !(link.ifa_flags & IFF_LOOPBACK);
}

bool IsModem(std::string_view name) { return name.starts_with("ww") || name.starts_with("rmnet"); }

}  // namespace

Reachability Network::CurrentReachability() {
  if (const auto fixed = ProcessState<Override>().reachability) return *fixed;

  ifaddrs* links = nullptr;
  if (getifaddrs(&links) != 0) return Reachability::NotReachable;
  const std::unique_ptr<ifaddrs, decltype(&freeifaddrs)> ownedLinks(links, freeifaddrs);

  Reachability found = Reachability::NotReachable;
  // One link that is no modem settles the answer at once; a modem is only remembered, since a
  // later entry may outrank it. With rmnet0 listed before wlan0 the answer is LocalNetwork.
  for (const ifaddrs* link = links; link; link = link->ifa_next) {
    if (!IsConnected(*link)) continue;
    if (!IsModem(link->ifa_name)) return Reachability::LocalNetwork;
    found = Reachability::CarrierNetwork;
  }
  return found;
}

void Network::OverrideReachability(std::optional<Reachability> reachability) {
  ProcessState<Override>().reachability = reachability;
}

void Network::OverrideTimeout(std::optional<int> seconds) { ProcessState<Override>().timeout = seconds; }

std::optional<int> Network::TimeoutOverride() { return ProcessState<Override>().timeout; }
