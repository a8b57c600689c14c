#include "framework/lifecycle/lifecycle_service.h"
#include "framework/services/time/connection_handler_service.h"
#include "host/web/network.h"
#include "support/host/host_test.h"

using testing::ElementsAre;
using enum ConnectionStatus;

namespace {

struct SwitchableClock : TimeService {
  using TimeService::TimeService;

  bool IsTimeSynced() const override { return isSynced; }
  void Reset() override { ++resets; }

  bool isSynced = true;
  int resets = 0;
};

struct ConnectionHandlerTest : HostTest {
  ConnectionHandlerService& StartHandler(bool needsInternet) {
    auto& handler = MakeService<ConnectionHandlerService>(clock, lifecycle, needsInternet);
    handler.OnConnectionStatusChanged.Add([this](ConnectionStatus status) { changes.push_back(status); });
    handler.OnInit();
    RunSeconds(0.5);
    return handler;
  }
  static void SetOnline(bool online) {
    Network::OverrideReachability(online ? Reachability::LocalNetwork : Reachability::NotReachable);
  }
  void Tick(int count = 1) { RunSeconds(count * ConnectionHandlerService::INTERNET_CHECK_TIME_OUT); }

  LifecycleService& lifecycle = MakeService<LifecycleService>();
  SwitchableClock& clock = MakeService<SwitchableClock>(lifecycle);
  std::vector<ConnectionStatus> changes;
};

TEST_F(ConnectionHandlerTest, FollowsTheNetworkOneSampleLate) {
  SetOnline(false);
  ConnectionHandlerService& handler = StartHandler(true);
  SetOnline(true);
  Tick();
  EXPECT_EQ(handler.GetStatus(), ServiceStatus::INITIALIZING);
  Tick();
  EXPECT_EQ(handler.GetStatus(), ServiceStatus::INITIALIZED);

  SetOnline(false);
  Tick(5);
  EXPECT_THAT(changes, ElementsAre(Connected, ConnectedSlow, NotConnected));
  EXPECT_EQ(clock.resets, 1);
}

TEST_F(ConnectionHandlerTest, FollowsTheClocksState) {
  SetOnline(false);
  clock.isSynced = false;
  ConnectionHandlerService& handler = StartHandler(false);
  Tick();
  clock.isSynced = true;
  clock.OnInit();
  clock.OnTimeStatusChanged.Raise(TimeStatus::Synced);
  clock.OnTimeStatusChanged.Raise(TimeStatus::Syncing);
  handler.OnDestroy();
  clock.OnTimeStatusChanged.Raise(TimeStatus::Synced);
  EXPECT_THAT(changes, ElementsAre(Connecting, Connected, ConnectedSlow, NotConnected));
}

}  // namespace
