// A word for the kind of network that the device is on.
#pragma once

#include <string>

#include "host/web/network.h"

namespace ConnectivityUtils {

inline std::string GetConnectivity() {
  switch (Network::CurrentReachability()) {
    case Reachability::NotReachable: return "Offline";
    case Reachability::CarrierNetwork: return "Network";
    case Reachability::LocalNetwork: return "Wifi";
  }
  return "unknown";
}

}  // namespace ConnectivityUtils
