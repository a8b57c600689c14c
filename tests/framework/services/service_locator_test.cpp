#include "framework/lifecycle/lifecycle_service.h"
#include "framework/services/app_services.h"
#include "framework/services/settings.h"
#include "support/host/host_test.h"

using testing::ElementsAre;

namespace {

template <int N>
struct Probe : AbstractService {
  Probe(std::vector<std::string>& calls, bool isReadyAtOnce = true) : calls(calls), isReadyAtOnce(isReadyAtOnce) {}

  void OnInit() override {
    calls.push_back("init " + std::to_string(N));
    if (isReadyAtOnce) BecomeReady();
  }
  void OnDestroy() override { calls.push_back("destroy " + std::to_string(N)); }
  void BecomeReady() { Status = ServiceStatus::INITIALIZED; }

  std::vector<std::string>& calls;
  bool isReadyAtOnce;
};

struct ServiceLocatorTest : HostTest {
  ServiceLocatorTest() {
    locator.RegisterService<Probe<1>>(first);
    locator.RegisterService<Probe<2>>(slow);
    locator.RegisterService<Probe<3>>(last);
    locator.OnInitialized.Add([this] { calls.push_back("ready"); });
    locator.OnDestroyed.Add([this] { calls.push_back("gone"); });
  }

  std::vector<std::string> calls;
  Probe<1> first{calls};
  Probe<2> slow{calls, false};
  Probe<3> last{calls};
  ServiceLocator locator;
};

TEST_F(ServiceLocatorTest, WaitsOnlyInFrontOfAServiceThatIsNotReady) {
  locator.Initialize().Start({});
  RunFrames(5);
  EXPECT_THAT(calls, ElementsAre("init 1", "init 2"));

  slow.BecomeReady();
  RunFrames();
  EXPECT_THAT(calls, ElementsAre("init 1", "init 2", "init 3", "ready"));
}

TEST_F(ServiceLocatorTest, DestroysInReverseEvenWhatWasNeverInitialised) {
  locator.Initialize().Start({});
  locator.Destroy();
  EXPECT_THAT(calls, ElementsAre("init 1", "init 2", "destroy 3", "destroy 2", "destroy 1", "gone"));
  EXPECT_THROW(locator.GetService<Probe<1>>(), std::out_of_range);
}

TEST_F(ServiceLocatorTest, KeysAreExactAndTakenOnce) {
  EXPECT_EQ(&locator.GetService<Probe<2>>(), &slow);
  EXPECT_THROW(locator.GetService<AbstractService>(), std::out_of_range);
  EXPECT_THROW(locator.RegisterService<Probe<1>>(last), std::invalid_argument);
  EXPECT_EQ(locator.GetServices().size(), 3u);

  locator.RegisterService<Probe<4>>(first);
  EXPECT_THROW(locator.GetService<Probe<4>>(), std::bad_cast);
}

TEST_F(ServiceLocatorTest, AServiceAddedDuringInitialisationIsAnError) {
  locator.Initialize().Start({});
  locator.RegisterService<Probe<4>>(first);
  slow.BecomeReady();
  RunFrames(2);
  EXPECT_EQ(TakeLog(LogType::Exception).size(), 1u);
  EXPECT_THAT(calls, ElementsAre("init 1", "init 2"));
}

TEST_F(ServiceLocatorTest, TheRegistryCallsOnlyThoseWhoSubscribedBeforeItStarted) {
  AppServices::Destroy();
  EXPECT_FALSE(AppServices::IsDestroyed());

  locator.RegisterService<ILifecycleService>(MakeService<LifecycleService>());
  AppServices::OnInitialized.Add([this] { calls.push_back("early"); });
  AppServices::Start(locator);
  AppServices::OnInitialized.Add([this] { calls.push_back("late"); });
  slow.BecomeReady();
  RunFrames();
  EXPECT_EQ(calls.back(), "early");

  AppServices::Destroy();
  EXPECT_TRUE(AppServices::IsDestroyed());
  EXPECT_THROW(AppServices::Lifecycle(), std::out_of_range);
}

using SettingsTest = HostTest;

TEST_F(SettingsTest, AreLoadedOnceAndFilledMemberByMember) {
  WriteAsset("ZarnCoreSettings.json", R"({"buildNumber": "7", "branch": "main"})");
  CoreSettings::Instance()->FillFields(R"({"bundle_id": "a.b", "branch": "next"})");

  const CoreSettings& settings = *CoreSettings::Instance();
  EXPECT_THAT((std::vector{settings.buildNumber, settings.bundleId, settings.branch}), ElementsAre("7", "a.b", "next"));
  EXPECT_EQ(CoreSettings::Load()->branch, "main");
}

TEST_F(SettingsTest, AMissingAssetGivesAnEmptyBuildNumber) {
  options.assetFolders = {overlay.Path()};
  RestartHost();
  EXPECT_EQ(CoreSettings::Instance(), nullptr);
  EXPECT_EQ(CoreSettings::BuildNumber(), "");
}

}  // namespace
