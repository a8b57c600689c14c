/*
 * Drives a small state machine from two sources: a routine that looks at the network at intervals,
 * and the time service's status event. Both end in OnInternetConnection or OnNoInternetConnection,
 * or set NotConnected directly, and every change passes through SetConnectionStatus. Connected
 * needs the time service to be synchronised; reachability alone gives only Connecting.
 */
#include "framework/services/time/connection_handler_service.h"

#include "base/reflect.h"
#include "framework/lifecycle/lifecycle_service.h"
#include "framework/utils/dbg.h"
#include "host/web/network.h"

namespace {

constexpr std::string_view kConnectionLost = "[ServerConnection] Internet connection lost. No internet connection";

}  // namespace

ConnectionHandlerService::ConnectionHandlerService(ITimeService& timeService, ILifecycleService& lifecycle,
                                                   bool isTimeServiceNeedsInternetConnection)
    : timeService(timeService),
      lifecycle(lifecycle),
      isTimeServiceNeedsInternetConnection(isTimeServiceNeedsInternetConnection) {}

void ConnectionHandlerService::OnInit() {
  // Stays so until the first Connected, which keeps a locator's Initialize waiting at this
  // service.
  Status = ServiceStatus::INITIALIZING;
  timeService.OnTimeStatusChanged.Add(this, &ConnectionHandlerService::OnTimeServiceSync);
  lifecycle.AttachRoutine(InternetCheck());
}

void ConnectionHandlerService::OnDestroy() {
  if (timeService.GetStatus() != ServiceStatus::DESTROYED) timeService.OnTimeStatusChanged.RemoveAll(this);
}

Routine ConnectionHandlerService::InternetCheck() {
  while (true) {
    // When the time service needs no internet the network is not asked, and each round counts as
    // online.
    const bool wasOnline = !isTimeServiceNeedsInternetConnection || Network::IsReachable();
    co_await Wait::Seconds(INTERNET_CHECK_TIME_OUT);
    if (wasOnline) {
      OnInternetConnection();
    } else {
      OnNoInternetConnection();
    }
  }
}

void ConnectionHandlerService::SetConnectionStatus(ConnectionStatus val) {
  // Repeated reports of the same state raise no event.
  if (val == connectionStatus) return;

  Dbg::Log("[ServerConnection] Connection status changed to {0}", LogColor::TEAL, EnumName(val));
  // Stored before the event, so listeners that call GetConnectionStatus see the new value.
  connectionStatus = val;
  OnConnectionStatusChanged.Raise(val);
  if (val == ConnectionStatus::Connected && Status == ServiceStatus::INITIALIZING) Status = ServiceStatus::INITIALIZED;
}

void ConnectionHandlerService::OnTimeServiceSync(TimeStatus status) {
  if (status != TimeStatus::Synced) {
    SetConnectionStatus(ConnectionStatus::NotConnected);
    return;
  }
  OnNoInternetConnection();
  // From NotConnected the first call does nothing and this one moves to Connected. From
  // ConnectedSlow the first call drops to NotConnected and resets the time service, and this one
  // connects again if the time is still synchronised.
  OnInternetConnection();
}

void ConnectionHandlerService::OnInternetConnection() {
  if (connectionStatus == ConnectionStatus::Connected || connectionStatus == ConnectionStatus::ConnectedSlow) {
    if (timeService.IsTimeSynced()) return;
    Dbg::Log(kConnectionLost, LogColor::TEAL);
    SetConnectionStatus(ConnectionStatus::NotConnected);
  } else if (timeService.IsTimeSynced()) {
    Dbg::Log("[ServerConnection] Connected to server", LogColor::TEAL);
    SetConnectionStatus(ConnectionStatus::Connected);
  } else {
    Dbg::Log("[ServerConnection] Internet connection detected. Connecting to the server. Time request send",
             LogColor::TEAL);
    SetConnectionStatus(ConnectionStatus::Connecting);
  }
}

// Loses the connection in two steps, so a single bad round is not reported as a loss. With rounds
// two seconds apart, the first takes Connected to ConnectedSlow, and the second takes that to
// NotConnected and resets the time service.
void ConnectionHandlerService::OnNoInternetConnection() {
  if (connectionStatus == ConnectionStatus::ConnectedSlow) {
    Dbg::Log(kConnectionLost, LogColor::TEAL);
    SetConnectionStatus(ConnectionStatus::NotConnected);
    timeService.Reset();
  } else if (connectionStatus == ConnectionStatus::Connected) {
    Dbg::Log("[ServerConnection] Connection anomaly detected switching to slow connection", LogColor::TEAL);
    SetConnectionStatus(ConnectionStatus::ConnectedSlow);
  }
}
