// Derives a connection status from the network's reachability and the time service's state. It is
// ready once first connected. The game plays offline, so it does not register one.
#pragma once

#include <boost/describe/enum.hpp>

#include "framework/services/time/time_service.h"

enum class ConnectionStatus { NotConnected, Connecting, Connected, ConnectedSlow };
BOOST_DESCRIBE_ENUM(ConnectionStatus, NotConnected, Connecting, Connected, ConnectedSlow)

class ConnectionHandlerService : public AbstractService {
 public:
  // Seconds between two looks at the network.
  static constexpr float INTERNET_CHECK_TIME_OUT = 2;

  Event<ConnectionStatus> OnConnectionStatusChanged;

  ConnectionHandlerService(ITimeService& timeService, ILifecycleService& lifecycle,
                           bool isTimeServiceNeedsInternetConnection);

  void OnInit() override;
  void OnDestroy() override;

  ConnectionStatus GetConnectionStatus() const { return connectionStatus; }

 private:
  Routine InternetCheck();
  void SetConnectionStatus(ConnectionStatus val);
  void OnTimeServiceSync(TimeStatus status);
  void OnInternetConnection();
  void OnNoInternetConnection();

  ITimeService& timeService;
  ILifecycleService& lifecycle;
  bool isTimeServiceNeedsInternetConnection;
  ConnectionStatus connectionStatus = ConnectionStatus::NotConnected;
};
