/*
 * Checks how analytics events, crash reports and readiness signals travel from the game's services
 * to the vendors' SDKs. Most tests run a few frames so that the services get ready, trigger
 * something, then read back what was sent from the outbox, which keeps a file of JSON lines for
 * each vendor. Where timing or failure matters, a test puts its own SDK into VendorSdks::Current()
 * before it builds the service that uses it. The last tests exercise the outbox itself: its size
 * bound, its failures and its deletion.
 */
#include <thread>

#include "framework/services/analytics/appsflyer_callback_receiver.h"
#include "framework/services/crashlytics_service.h"
#include "framework/services/services_fixture.h"
#include "framework/services/vendors/outbox.h"
#include "host/files.h"
#include "host/time.h"

// Outside the anonymous namespace, so that the executable exports its name and a trace can show it.
[[gnu::noinline]] void ReportToCrashlyticsServiceFromOutside(IErrorReportingService& reporter) {
  // Inlining would remove this function's own frame, and the report test below expects the trace
  // to begin with its name.
  reporter.Exception("broken", {});
}

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;
using enum AnalyticsEventType;

using AnalyticsTest = ServicesFixture;

TEST_F(AnalyticsTest, AnEventReachesTheAdaptersWhoseMaskHoldsAllItsBits) {
  // Tracked before OnInit, this event goes out with no parameters but still takes index 1; login
  // takes 2, which is why "basic" carries 3.
  analytics->TrackCustomEvent("early", {}, Ad);
  analytics->OnInit();
  RunFrames(2);
  analytics->TrackCustomEvent("basic", {}, Basic);
  analytics->TrackCustomEvent("standard", {}, Standard);
  analytics->TrackCustomEvent("ad", {}, Ad);
  analytics->TrackCustomEvent("both", {}, Standard | Ad);
  analytics->TrackCustomEvent("none", {}, None);
  analytics->TrackMMPEvent("mmp");

  // "both" needs the Standard and Ad bits together, so it misses the adapters that hold just one
  // of them. None asks for no bits and therefore passes every mask. Firebase was not ready for
  // "early" and "login", and its own ready event does not raise the index.
  EXPECT_THAT(SentEventNames("appsflyer"), ElementsAre("login", "standard", "none", "mmp"));
  EXPECT_THAT(SentEventNames("bytebrew"),
              ElementsAre("early", "login", "basic", "standard", "ad", "both", "none", "mmp"));
  EXPECT_THAT(SentEventNames("firebase"), ElementsAre("zarn_ga_firebase_ready", "ad", "none", "mmp"));
  EXPECT_EQ(SentEvents("early").at(0), Json::object());
  EXPECT_EQ(SentEvents("basic").at(0)["event_index"], "3");
  EXPECT_EQ(analytics->GetEventIndex(), 8);
}

TEST_F(AnalyticsTest, TwoVendorsGetTextsWithoutRepeatsAndOneGetsTypedParameters) {
  RunFrames(2);
  int gold = 1;
  analytics->AddToAppPayload("gold", [] { return "app"; });
  analytics->AddToGamePayload("gold", [&] { return gold; });
  analytics->AddToGamePayload("gold", [] { return "second"; });
  analytics->AddToGamePayload("whole", [] { return "game"; });
  // Payload functions are called when an event is tracked, not when they are added, so the event
  // below carries 2 and not 1.
  gold = 2;
  analytics->TrackCustomEvent("event", {{"whole", 3.0}, {"half", 0.5f}, {"big", int64_t{4}}, {"flag", true}}, Ad);

  // For a repeated key the event's own parameter wins over the game payload, and the game payload
  // over the app's: "whole" stays 3.00 and "gold" is 2.
  EXPECT_EQ(DumpJson(SentEvents("event").at(0)),
            R"({"whole":"3.00","half":"0.50","big":"4","flag":"True","gold":"2"})");
  // Firebase keeps repeats across the three sources, though the second game "gold" is gone here
  // too. The double and the integer stay numbers, while the float and the bool become text.
  EXPECT_EQ(DumpJson(ReadOutbox("firebase").back()["parameters"]),
            R"([["whole",3.0],["half","0.5"],["big",4],["flag","True"],["gold","2"],["whole","game"],["gold","app"]])");
  EXPECT_EQ(analytics->GetAllPayload().at("gold")().ToText(), "2");
}

TEST_F(AnalyticsTest, TheEventIndexIsKeptAndStopsAtItsLimit) {
  persistence->Set("event_index", INT_MAX - 1);
  SaveAndRestart();
  // Starting from INT_MAX - 1, the first event reaches INT_MAX and the second leaves it there, as
  // one more increment would overflow.
  analytics->TrackCustomEvent("a", {}, Basic);
  analytics->TrackCustomEvent("b", {}, Basic);
  EXPECT_EQ(persistence->Get("event_index", 0), INT_MAX);
}

TEST_F(AnalyticsTest, ASessionEndsAfterMoreThanTwentyMinutesAway) {
  const auto stayAway = [&](double seconds) {
    host->SetPaused(true);
    host->SkipVirtualTime(seconds);
    host->SetPaused(false);
  };
  analytics->OnInit();
  RunFrames(120);
  Time::SetScale(0);
  RunFrames(60);
  // Exactly twenty minutes is not yet too long, and a clock set back by 5000 seconds does not end
  // the session either. The 60 frames at time scale 0 add nothing to the two seconds counted so
  // far.
  stayAway(1200);
  stayAway(-5000);
  EXPECT_EQ(analytics->GetSessionIndex(), 1);
  EXPECT_NEAR(analytics->GetSessionDuration(), 2, 0.01);

  stayAway(1201);
  // The absence of 1201 seconds and this restart together open one new session with one login. The
  // total duration survives both, while the session's own starts again at 0.
  SaveAndRestart(600);
  analytics->OnInit();
  EXPECT_EQ(analytics->GetSessionIndex(), 2);
  EXPECT_EQ(analytics->GetSessionDuration(), 0);
  EXPECT_NEAR(analytics->GetTotalDuration(), 2, 0.01);
  ASSERT_EQ(SentEvents("login").size(), 2u);
  EXPECT_EQ(SentEvents("login")[1]["session_index"], "2");
}

TEST_F(AnalyticsTest, ADeepLinkStoresItsReferrerAndTheDevKeyStaysOutOfTheOutbox) {
  WriteAsset("ZarnAnalyticsSettings.json", R"({"appsflyer_id": "very-secret"})");
  SaveAndRestart();
  analytics->OnInit();
  int links = 0;
  analytics->GetAdapter<AppsflyerAnalyticsAdapter>().GetCallbackReceiver()->OnDeepLinkReceived.Add(
      [&](const DeepLinkEventArgs&) { ++links; });

  auto& deepLinks = VendorSdks::Current().appsFlyer->OnDeepLinkReceived;
  // The failed link still reaches the subscriber, hence two calls, but its parameters are not
  // stored. From the found link, deep_link_sub2 becomes referrer_zarn_id.
  deepLinks.Raise({DeepLinkStatus::ERROR, false, {{"deep_link_sub1", "ignored"}}});
  deepLinks.Raise({DeepLinkStatus::FOUND, true, {{"deep_link_sub2", "friend"}}});

  EXPECT_EQ(links, 2);
  EXPECT_FALSE(persistence->Has("referrer_provider_id"));
  EXPECT_EQ(persistence->Get<std::string>("referrer_zarn_id", ""), "friend");
  EXPECT_TRUE(WasLogged("OnDeepLink.key: $deep_link_sub2 value: friend"));
  EXPECT_THAT(*Files::Read(Outbox::FileOf("appsflyer")), Not(HasSubstr("very-secret")));
  EXPECT_FALSE(WasLogged("very-secret"));
}

TEST_F(AnalyticsTest, FacebookIsActivatedAndALateSubscriberHearsAtOnce) {
  analytics->OnInit();
  int calls = 0;
  // Subscribed after OnInit and still called exactly once: the signal is neither missed nor
  // repeated during the next two frames.
  analytics->GetAdapter<FacebookSDKAdapter>().OnFacebookInitialized.Add([&] { ++calls; });
  RunFrames(2);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(ReadOutbox("facebook", "ActivateApp").size(), 1u);
  EXPECT_EQ(ReadOutbox("facebook").back()["enabled"], true);
}

TEST_F(AnalyticsTest, AConsentErrorOfTheOnlineServicesIsOnlyLogged) {
  struct Refusing : IEngineServicesSdk {
    SdkTask<void> Initialize() override {
      // The exception is held in the task and surfaces when the result is taken, so the adapter
      // has to catch it there.
      return std::async([] { throw ConsentCheckException("too young"); });
    }
  };
  VendorSdks::Current().engineServices = std::make_shared<Refusing>();
  EngineAnalyticsAdapter adapter(None);
  adapter.OnInitialized.Add([] { ADD_FAILURE(); });
  adapter.Initialize(*analytics);
  EXPECT_TRUE(RunUntil([&] { return WasLogged("Consent error: too young"); }, 1e5));
}

class FirebaseTest : public ServicesFixture {
 protected:
  struct SlowFirebase : IFirebaseSdk {
    // The check stays pending until the test fills the promise. A promise gives out its future
    // once, so each SlowFirebase can serve a single check.
    SdkTask<DependencyStatus> CheckAndFixDependencies() override { return answer.get_future(); }
    FirebaseApp DefaultApp() override { return {}; }
    void LogEvent(const std::string&, const std::vector<FirebaseParameter>&) override {}

    std::promise<DependencyStatus> answer;
  };

  // The threads on which readiness was announced.
  std::vector<std::thread::id> AnswerFromAnotherThread(DependencyStatus status) {
    const auto sdk = std::make_shared<SlowFirebase>();
    VendorSdks::Current().firebase = sdk;
    FirebaseService service;
    std::vector<std::thread::id> threads;
    service.OnReady.Add([&] { threads.push_back(std::this_thread::get_id()); });
    RunFrames(3);
    // The answer is set on another thread, and join makes sure that it is there before the next
    // frames run. Those frames have to bring it over to the main thread.
    std::thread([&] { sdk->answer.set_value(status); }).join();
    RunFrames(3);
    return threads;
  }
};

TEST_F(FirebaseTest, ReadinessComesOnTheMainThreadOrNever) {
  EXPECT_THAT(AnswerFromAnotherThread(DependencyStatus::Available), ElementsAre(std::this_thread::get_id()));
  EXPECT_THAT(AnswerFromAnotherThread(DependencyStatus::UnavailableDisabled), ElementsAre());
  EXPECT_TRUE(WasLogged("Could not resolve all Firebase dependencies: UnavailableDisabled"));
}

TEST_F(FirebaseTest, ExceptionsAreCountedOnceReadyAndOnlyTheFirstIsReported) {
  auto& reporter = MakeService<CrashlyticsService>(*firebase, *user);
  // Logged before Firebase is ready, so it is neither counted nor reported: the count ends at 2,
  // and the report names "first".
  Log::Exception(std::runtime_error("too early"));
  RunFrames(2);
  Log::Error("only an error");
  Log::Exception(std::runtime_error("first"));
  Log::Exception(std::runtime_error("second"));
  TakeLog(LogType::Exception);

  std::map<std::string, std::string> keys;
  // Later lines overwrite earlier ones, so the map ends up with the last value set for each key.
  for (const Json& line : ReadOutbox("crashlytics", "SetCustomKey")) keys[line["key"]] = line["value"];
  EXPECT_EQ(keys["numberOfExceptions"], "2");
  EXPECT_EQ(keys["user_id"], user->GetUserId());
  const auto reports = ReadOutbox("crashlytics", "LogException");
  ASSERT_EQ(reports.size(), 1u);
  // The condition is the exception's type and message, and the trace starts where it was logged.
  const std::string message = reports[0]["message"];
  EXPECT_THAT(message, StartsWith("First exception in session.\nLog: std::runtime_error: first | Stacktrace: "));
  const std::string loggedAt = message.substr(message.find("Stacktrace: ") + 12);
  EXPECT_NE(loggedAt, "");
  EXPECT_THAT(loggedAt, testing::Not(testing::HasSubstr("Log.")));
  EXPECT_NE(reports[0]["stackTrace"], "");

  reporter.Log("note", {{"depth", 3}});
  EXPECT_TRUE(WasLogged("note\nKeys:\n\ndepth=3"));
}

// Also in an optimised build: the trace names its frames, so the reporter's own can be left out.
TEST_F(FirebaseTest, AReportStartsAtItsCallerAndNamesAnExceptionsTypeAndTrace) {
  auto& reporter = MakeService<CrashlyticsService>(*firebase, *user);
  ReportToCrashlyticsServiceFromOutside(reporter);
  const auto reports = ReadOutbox("crashlytics", "LogException");
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_THAT(reports[0]["stackTrace"].get<std::string>(), StartsWith("ReportToCrashlyticsServiceFromOutside("));

  reporter.Exception(std::runtime_error("worn out"), {{"depth", 3}});
  EXPECT_TRUE(WasLogged("std::runtime_error: worn out\nKeys:\n\ndepth=3"));
  // This exception brings its own trace as text, which is logged between the message and the keys.
  // The "Keys:" heading appears even without keys.
  reporter.Exception(CrashlyticsService::CustomException("lost", "Caller.Method()"), {});
  EXPECT_TRUE(WasLogged("CrashlyticsService::CustomException: lost\nCaller.Method()\nKeys:\n"));
}

using OutboxTest = HostTest;

TEST_F(OutboxTest, KeepsTheNewestWholeLinesWithinItsBound) {
  const std::string filler(20'000, 'x');
  for (int i = 0; i < 120; ++i) Outbox::Append("crashlytics", "call", {{"number", i}, {"filler", filler}});
  // The filler alone fills the whole bound, so this line can't fit. It has to be dropped without
  // pushing out the older lines, the last of which is still number 119.
  Outbox::Append("crashlytics", "huge", {{"filler", std::string(Outbox::kLargestFile, 'x')}});

  EXPECT_LE(std::filesystem::file_size(Outbox::FileOf("crashlytics")), Outbox::kLargestFile);
  const auto lines = ReadOutbox("crashlytics", "call");
  EXPECT_GT(lines.size(), 20u);
  EXPECT_EQ(lines.back()["number"], 119);
}

TEST_F(OutboxTest, NeverThrowsAndStaysEmptyAfterDeletion) {
  // A file stands where the folder should be, so both appends fail, but the warning is logged
  // once.
  dataFolder.Write("outbox", "a file in the way");
  Outbox::Append("crashlytics", "call");
  Outbox::Append("crashlytics", "call");
  EXPECT_EQ(TakeLog(LogType::Warning).size(), 1u);

  Outbox::DeleteAllAndClose();
  // With the obstacle gone, the folder could be created again; that it isn't shows that appending
  // stays off after the deletion.
  std::filesystem::remove(dataFolder.Path() / "outbox");
  Outbox::Append("crashlytics", "call");
  EXPECT_FALSE(std::filesystem::exists(dataFolder.Path() / "outbox"));
}

TEST_F(OutboxTest, DeletionRemovesOnlyWhatTheGameWrote) {
  for (const std::string_view vendor : Outbox::kVendors) Outbox::Append(std::string(vendor), "call");
  dataFolder.Write("outbox/crashlytics.jsonl.new", "a copy left by a crash");
  // Each name comes close to the outbox's own: a file in the same folder, one with the same
  // extension, and a vendor's file name in a subfolder. The leftover ".new" copy, by contrast,
  // must go.
  const std::string theirs[] = {"outbox/notes.txt", "outbox/other.jsonl", "outbox/backup/bytebrew.jsonl"};
  for (const std::string& file : theirs) dataFolder.Write(file, "another program's");

  Outbox::DeleteAllAndClose();
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dataFolder.Path() / "outbox")) {
    if (entry.is_regular_file()) left.push_back(entry.path().lexically_relative(dataFolder.Path()).string());
  }
  EXPECT_THAT(left, testing::UnorderedElementsAreArray(theirs));

  // Now the folder holds nothing but an outbox file, so the folder itself must go as well, even
  // though the outbox is already closed.
  std::filesystem::remove_all(dataFolder.Path() / "outbox");
  dataFolder.Write("outbox/crashlytics.jsonl", "{}");
  Outbox::DeleteAllAndClose();
  EXPECT_FALSE(std::filesystem::exists(dataFolder.Path() / "outbox")) << "An emptied folder stays";
}

TEST_F(OutboxTest, DropsTheLinesOfAVendorItHasNoFileFor) {
  Outbox::Append("unknown", "call");
  EXPECT_FALSE(std::filesystem::exists(Outbox::FileOf("unknown")));
  EXPECT_EQ(TakeLog(LogType::Warning).size(), 1u);
}

}  // namespace
