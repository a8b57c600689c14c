/*
 * Runs the game on the test host and reads back what it left in the outbox, where analytics
 * events, notification calls and failures of the backend end up. A test brings the game to a
 * state, triggers something, then looks events up by name or by channel and compares names, order
 * and text. The notification test replays recorded calls to learn what is still due. The backend
 * tests put a loopback server behind the game and have to place its settings before the launch.
 */
#include <thread>

#include "core/game_services.h"
#include "core/handlers/analytics_handler_service.h"
#include "core/save/save_service.h"
#include "ecs/game.h"
#include "ecs/meta.h"
#include "framework/services/app_services.h"
#include "framework/services/crm/crm_service.h"
#include "framework/ui/ui_layers.h"
#include "host/time.h"
#include "host/web/network.h"
#include "support/game/autopilot.h"
#include "support/game/run_test.h"
#include "support/host/loopback_server.h"
#include "support/host/outbox_reader.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::IsSupersetOf;
using testing::Not;

// Returns the keys in the order the object yields them. The payload check below compares with
// ElementsAre, so the order of the fields counts as well as their names.
std::vector<std::string> KeysOf(const Json& object) {
  std::vector<std::string> keys;
  for (const auto& member : object.items()) keys.push_back(member.key());
  return keys;
}

using GameAnalyticsTest = GameTest;

TEST_F(GameAnalyticsTest, AFirstStartLeavesItsEventsAndPayloadsInTheOutbox) {
  Start();
  // Sets a known balance before the event, which then reports it as text with two decimals: 12.5
  // becomes "12.50".
  Meta("gold").ReplaceCurrency(12.5);
  GameServices::AnalyticsHandler().SendEconEarnEvent("gold", "order", 7, "");

  EXPECT_EQ(SentEvents("install").at(0), Json::object());
  EXPECT_THAT(SentEventNames("appsflyer"), IsSupersetOf({"install", "login", "crm_test_fail", "econ_earn"}));
  // The load funnel is recorded, as the next check shows, but does not reach this channel.
  EXPECT_THAT(SentEventNames("appsflyer"), Not(testing::Contains("load_funnel")));
  EXPECT_THAT(SentEvents("load_funnel"), Not(IsEmpty()));

  const Json earned = SentEvents("econ_earn").back();
  EXPECT_THAT(KeysOf(earned), ElementsAre("currency", "type", "item_id", "amount", "gold_amt", "mine_level", "mine_id",
                                          "mine_index", "total_orders", "user_id", "install_date", "appsflyer_id",
                                          "event_index", "app_name", "app_version", "bundle_id", "build_no", "platform",
                                          "is_prod", "att_status", "local_timestamp", "utc_timestamp", "user_tz",
                                          "session_index", "session_time", "total_duration"));
  EXPECT_EQ(earned["gold_amt"], "12.50");
  EXPECT_EQ(earned["mine_id"], "dungeon_1");
  EXPECT_EQ(earned["att_status"], "AUTHORIZED");
}

TEST_F(GameAnalyticsTest, EventsCarryJsonAsTextAndOnlyMilestonesAreAttributed) {
  Start();
  AnalyticsHandlerService& handler = GameServices::AnalyticsHandler();
  GameEntity& run = gameContext().CreateEntity();
  // A hand-made run with stats and a bag gives the mine end event its data without any play. The
  // duration 3 comes out as "3.00".
  run.AddDungeonStats({.endType = "failed", .duration = 3, .numberOfKills = 4});
  run.AddBag(MakeMap<std::string, int>({{"tin", 2}, {"copper", 1}}));
  handler.SendMineEndEvent();
  handler.SendChestOpenEvent("chest", R"({"gold":5.0})");
  handler.SendLevelCompleteEvent(10);
  handler.SendLevelCompleteEvent(11);

  const Json end = SentEvents("mine_end").at(0);
  EXPECT_EQ(end["duration"], "3.00");
  // The bag is a string holding JSON, not a nested object, and keeps the order of insertion: tin
  // stays before copper, where a sorted map would swap them.
  EXPECT_EQ(end["backpack"], R"({"tin":2,"copper":1})");
  EXPECT_EQ(end["booster_list"], "[]");
  EXPECT_EQ(SentEvents("chest_open").at(0)["rewards"], R"({"gold":5.0})");
  // Levels 10 and 11 were both sent, yet the newest event in this channel is still the one for 10.
  EXPECT_EQ(SentEventNames("bytebrew").back(), "level_completed_10");
  // Quotes turn into %Q% and the members stay as given, with b before a.
  EXPECT_EQ(handler.SerializeSendableEventJson({{"b", 1}, {"a", 2}}), "{%Q%b%Q%:1,%Q%a%Q%:2}");
}

TEST_F(GameAnalyticsTest, AQuitKeepsTheSessionAndOnlyTheFirstOneReportsScreens) {
  Start();
  RunSeconds(5);
  // Read before the restart, so that a longer duration afterwards shows that the count went on
  // instead of starting from zero.
  const float played = AppServices::Analytics().GetSessionDuration();
  Restart(1000);
  EXPECT_GT(AppServices::Analytics().GetSessionDuration(), played);
  UIPopupLayer popups;
  UIPopupLayer::OnPopupOpen.Raise(popups, {"first_popup"});
  Restart(1300);
  UIPopupLayer::OnPopupOpen.Raise(popups, {"second_popup"});

  EXPECT_EQ(AppServices::Analytics().GetSessionIndex(), 2);
  // The second popup opened after another restart and left no event, so the newest one still names
  // the first popup.
  EXPECT_EQ(SentEvents("ftue").back()["type"], "first_popup_open");
}

TEST_F(GameAnalyticsTest, DeletingThePlayersDataEmptiesTheOutboxForGood) {
  Start();
  GameServices::Save().DeleteAllAndQuit();
  // The host is stopped before the check, so the folder must also be gone after the shutdown has
  // run.
  StopHost();
  EXPECT_FALSE(std::filesystem::exists(dataFolder.Path() / "outbox"));
}

using RunAnalyticsTest = RunTest;

TEST_F(RunAnalyticsTest, AWonRunLeavesItsStartAndEndInTheOutbox) {
  ASSERT_EQ(PlayFromHome(), RunOutcome::Won);
  player.Until("Continue");
  // Stats and bag are read while the dungeon still exists. Continue ends it, and the end event can
  // then only be compared with these copies.
  const DungeonStats stats = Stats();
  const std::string backpack = ToJson(gameContext().bag().ores);
  // Winning alone sends nothing; the end event follows the tap on Continue.
  EXPECT_THAT(SentEvents("mine_end"), IsEmpty());
  player.Tap("Continue");
  ASSERT_TRUE(RunUntil([] { return !gameContext().hasDungeon(); }));

  EXPECT_THAT(SentEventNames("appsflyer"), ElementsAre("install", "login", "crm_test_fail", "mine_start", "mine_end"));
  EXPECT_EQ(SentEvents("mine_start").at(0)["mine_id"], "dungeon_1");

  const Json end = SentEvents("mine_end").at(0);
  EXPECT_EQ(end["type"], "completed");
  EXPECT_EQ(end["total_enemies_killed"], std::to_string(stats.numberOfKills));
  EXPECT_GT(std::stod(end["duration"].get<std::string>()), 1);
  EXPECT_EQ(end["backpack"], backpack);
  EXPECT_THAT(backpack, HasSubstr("ore_"));
  EXPECT_EQ(end["mine_index"], "1");
}

using NotificationHandlerTest = GameTest;

TEST_F(NotificationHandlerTest, LeavingSchedulesTheRemindersAndReturningClearsThem) {
  PatchConfig(R"({"soon": {"NotificationConfig": {"titles": ["A"], "body": "test soon", "duration": 60}},
                  "later": {"NotificationConfig": {"titles": ["B"], "body": "test later", "duration": 61}}})");
  const auto scheduled = [] {
    std::vector<std::string> due;
    for (const Json& line : ReadOutbox("notifications")) {
      // A cancel call drops what was scheduled before it, so the list ends up with what is still
      // due at the moment of asking.
      if (line["call"] == "CancelAllNotifications") due.clear();
      // Lines without a notification get an empty object and fall through the body test, which
      // keeps only the two patched reminders.
      const Json notification = line.value("notification", Json::object());
      if (notification.value("body", "").starts_with("test")) due.push_back(notification["deliveryTime"]);
    }
    return due;
  };
  Start();
  host->SetPaused(true);
  // The reminder of 60 seconds is left out and the one of 61 is scheduled, so the limit lies
  // between them.
  EXPECT_THAT(scheduled(), ElementsAre(Time::UtcNow().AddSeconds(61).ToText()));
  host->SetPaused(false);
  EXPECT_THAT(scheduled(), IsEmpty());
  host->Quit();
  EXPECT_EQ(scheduled().size(), 1u);
}

// Starts the game against an address chosen by the test. Settings and reachability are set before
// Launch because the request goes out during the start.
class AbtestStartupTest : public GameTest {
 protected:
  // The server runs on real time, so the frames must take some.
  void StartWithBackend(const std::string& url) {
    WriteAsset("ZarnBackendSettings.json", R"({"crm_key": "key", "base_url": ")" + url + "\"}");
    Network::OverrideReachability(Reachability::LocalNetwork);
    Launch();
    // At 10 milliseconds a frame, 3000 frames give the start at least 30 real seconds before the
    // assertion fails.
    for (int frame = 0; frame < 3000 && !HasStarted(); ++frame) {
      AcceptConsent();
      RunFrames();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(HasStarted());
  }
};

TEST_F(AbtestStartupTest, ANewInstallJoinsTestsOnceAndKeepsThem) {
  LoopbackServer server({R"({"ret_code": "0", "participant_abtests": [
      {"abtest": {"key": "tk"}, "variant": {"key": "vb"}, "is_registered_now": true, "participant_status": 2}]})"});
  StartWithBackend(server.Url());
  EXPECT_THAT(server.Requests().at(0).body, HasSubstr(R"("user_data":{"is_first_install":true,"app_version":")"));

  Restart();
  // Still one request after the restart, so the variant checked next comes from what the first
  // start kept.
  EXPECT_EQ(server.Requests().size(), 1u);
  EXPECT_TRUE(AppServices::CrmService().IsInThisVariant("tk", "vb"));
  EXPECT_EQ(SentEvents("load_funnel").back()["crm_payload"], R"({"test_1":"tk","variant_1":"vb"})");
}

TEST_F(AbtestStartupTest, TheGameStartsWhenTheBackendNeverAnswers) {
  LoopbackServer server({.body = "", .isSilent = true});
  // Has to precede the start, whose request then gives up and is reported as a failed test fetch.
  Network::OverrideTimeout(1);
  StartWithBackend(server.Url());
  EXPECT_EQ(SentEvents("crm_test_fail").at(0)["status"],
            "Msg: Couldn't send request. Timeout., Detail: Request timeout");
}

}  // namespace
