#include "framework/services/audio_service.h"
#include "framework/services/forced_update_service.h"
#include "framework/services/notification_service.h"
#include "framework/services/rate_service.h"
#include "framework/services/remote_config_service.h"
#include "framework/services/services_fixture.h"
#include "host/audio/audio_output.h"
#include "host/audio/audio_source.h"
#include "host/scene/scene.h"
#include "host/web/network.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class AudioServiceTest : public ServicesFixture {
 protected:
  AudioServiceTest() {
    // Two samples at half level, played at 8 a second.
    constexpr char kWave[] =
        "RIFF\x28\0\0\0WAVEfmt \x10\0\0\0\1\0\1\0\x08\0\0\0\x10\0\0\0\2\0\x10\0data\4\0\0\0\0\x40\0\x40";
    WriteAsset("Hum.wav", {kWave, sizeof kWave - 1});
    Start();
  }

  void Start() {
    audio = &MakeService<AudioService>(*persistence);
    audio->OnInit();
    audio->RegisterAudios({"Hum", "Missing"}, {{"hums", {"Hum", "Missing"}}});
  }

  static float Level() {
    std::array<float, 2> frame;
    AudioOutput::CurrentMixer().Render(frame);
    return frame[0];
  }
  static size_t SourceCount() { return Scene::Current().FindComponents<AudioSource>().size(); }

  AudioService* audio = nullptr;
};

TEST_F(AudioServiceTest, MusicPlaysOnMutedWhileItsStoredSwitchIsOff) {
  audio->EnableMusic(false);
  SaveAndRestart();
  Start();
  EXPECT_TRUE(audio->PlayMusic("Hum", 0.5f));
  RunSeconds(1);
  EXPECT_EQ(Level(), 0);
  audio->EnableMusic(true);
  EXPECT_FLOAT_EQ(Level(), 0.25f);

  audio->Disable(true);
  EXPECT_TRUE(audio->PlayMusic("Hum"));
  EXPECT_EQ(audio->GetMusic(), "Hum");
  EXPECT_FALSE(audio->PlayEffectFromGroup("hums", 0));
  EXPECT_EQ(Level(), 0);
  EXPECT_TRUE(audio->PlayEffect("Hum"));
}

TEST_F(AudioServiceTest, EffectsShareASourceAtOnePitchAndObeyTheirSwitch) {
  audio->PlayEffect("Hum", 0.2f);
  audio->PlayEffect("Hum", 0.2f);
  EXPECT_EQ(SourceCount(), 2u);
  audio->PlayEffect("Hum", 0.2f, 1.2f);
  EXPECT_EQ(SourceCount(), 3u);
  EXPECT_FLOAT_EQ(Level(), 0.3f);

  audio->PlayLoopEffect("Hum");
  audio->PlayLoopEffect("Hum");
  RunSeconds(1);
  EXPECT_FLOAT_EQ(Level(), 0.5f);
  audio->EnableEffects(false);
  EXPECT_FALSE(audio->PlayEffect("Hum", 1, 2));
  EXPECT_FALSE(audio->PlayRandomEffectFromGroup("hums"));
  EXPECT_EQ(Level(), 0);
  EXPECT_EQ(SourceCount(), 4u);
}

TEST_F(AudioServiceTest, WhatCannotBePlayedIsReported) {
  EXPECT_THAT(TakeLog(LogType::Error), testing::ElementsAre("The sound Missing.wav is missing"));
  EXPECT_TRUE(audio->PlayEffectFromGroup("hums", 0));
  EXPECT_FALSE(audio->PlayEffectFromGroup("hums", 1));
  EXPECT_TRUE(WasLogged("Audio Clips does not contain a clip with the key : Missing"));
  EXPECT_FALSE(audio->PlayRandomEffectFromGroup("bangs"));
  EXPECT_THROW(audio->PlayEffectFromGroup("hums", -1), std::out_of_range);
  EXPECT_THROW(audio->RegisterAudios({"Hum"}), std::invalid_argument);
}

using PlatformServicesTest = ServicesFixture;

TEST_F(PlatformServicesTest, NotificationsAreScheduledOnlyWhileSwitchedOn) {
  const auto start = [&]() -> INotification& {
    auto& service = MakeService<NotificationService>(*persistence);
    service.OnInit();
    service.SendNotification("Hi", "Come back", DateTime::Utc(2030, 1, 2), 3, false, "", "small", "large");
    return service;
  };
  start().EnableNotifications(false);
  EXPECT_EQ(ReadOutbox("notifications").back()["call"], "CancelAllNotifications");
  SaveAndRestart();
  EXPECT_FALSE(start().isNotificationsEnable());

  const auto scheduled = ReadOutbox("notifications", "ScheduleNotification");
  ASSERT_EQ(scheduled.size(), 1u);
  EXPECT_EQ(DumpJson(scheduled[0]["notification"]),
            R"({"title":"Hi","body":"Come back","group":"reminder","deliveryTime":"2030-01-02T00:00:00Z",)"
            R"("smallIcon":"small","largeIcon":"large","badgeNumber":3})");
}

TEST_F(PlatformServicesTest, EachReviewRequestRunsItsOwnFlowUnlessRefused) {
  struct Refusing : IReviewManager {
    SdkTask<std::optional<ReviewInfo>> RequestReviewFlow() override { return Settled(std::optional<ReviewInfo>()); }
    SdkTask<void> LaunchReviewFlow(const ReviewInfo&) override { throw std::logic_error("launched"); }
  };
  RateService rate(*lifecycle);
  rate.RequestReview();
  rate.RequestReview();
  VendorSdks::Current().createReviewManager = [] { return std::make_shared<Refusing>(); };
  rate.RequestReview();
  RunFrames(3);
  EXPECT_EQ(ReadOutbox("review", "LaunchReviewFlow").size(), 2u);
}

TEST_F(PlatformServicesTest, RemoteValuesAreFetchedOnEveryReturnAndCanForceAnUpdate) {
  auto& config = MakeService<RemoteConfigService>(*lifecycle, *firebase);
  auto& update = MakeService<ForcedUpdateService>(config);
  std::vector<std::string> demanded;
  update.OnForceToUpdate.Add([&](const DottedVersion& minimum) { demanded.push_back(minimum.ToText()); });
  const auto leaveAndReturn = [&] {
    host->SetPaused(true);
    host->SetPaused(false);
    RunFrames(3);
  };
  Network::OverrideReachability(Reachability::NotReachable);
  update.OnInit();
  config.OnInit();
  RunFrames(3);
  EXPECT_FALSE(config.IsRemoteConfigActivated());

  Network::OverrideReachability(Reachability::LocalNetwork);
  leaveAndReturn();
  EXPECT_TRUE(config.IsRemoteConfigActivated());
  EXPECT_THAT(demanded, IsEmpty());

  VendorSdks::Current().remoteConfig->SetDefaults({{"prod_ios_x", "1"}, {"prod_android_min_version", "999.0"}});
  leaveAndReturn();
  EXPECT_EQ(config.GetRemoteConfig().size(), 1u);
  config.OnDestroy();
  leaveAndReturn();
  EXPECT_THAT(demanded, ElementsAre("999.0"));
}

TEST(DottedVersion, ComparesByComponentWithAMissingOneLowest) {
  const auto version = DottedVersion::FromText;
  EXPECT_LT(version("1.2"), version("1.2.0"));
  EXPECT_LT(version("1.9.3"), version("1.10"));
  for (const char* bad : {"", "1", "1.x", "1.-2", "1.2.3.4.5"})
    EXPECT_THROW(version(bad), std::invalid_argument) << bad;
}

}  // namespace
