/*
 * Checks the text of the saved record, the moments at which the game saves, and what happens when
 * the database cannot be written. Saves are observed from outside: a record is read back by key,
 * and the version of its row serves as a count of writes. To make a save or a deletion fail, a
 * test opens the same file through a second SQLite connection and holds a lock on it. How long
 * that connection keeps the lock decides which of the game's saves fail.
 */
#include <SQLiteCpp/SQLiteCpp.h>

#include "core/game_services.h"
#include "core/save/meta_save_data.h"
#include "ecs/meta.h"
#include "framework/persistence/database_service.h"
#include "framework/services/app_services.h"
#include "framework/services/consent/gdpr_service.h"
#include "framework/services/user/user_service.h"
#include "framework/utils/dbg.h"
#include "host/preferences.h"
#include "host/time.h"
#include "support/game/game_test.h"

using testing::HasSubstr;

namespace {

using MetaRecordTest = HostTest;

// Compares the whole text, so a renamed, moved or added member fails here. The saved meta_data
// record is parsed back into the same type.
TEST_F(MetaRecordTest, HasAFixedFormat) {
  MetaContext& meta = Contexts::sharedInstance().meta;
  EXPECT_EQ(ToJson(MetaSaveData::Create(meta)),
            R"({"playerLevel":0,"playerMetricsData":null,"currencies":[],"dungeonsInfo":[],"orders":[],"stats":[],)"
            R"("bag":{},"shopData":{"shopProducts":[],"dailyShop":[],"dailyIapOffer":null,"products":null,)"
            R"("expiredProducts":null},"appVersion":"","date":"0001-01-01T00:00:00"})");

  // The float 0.1f must be written as 0.1, not as the longer digits it gets when widened to
  // double.
  meta.SetPlayerMetrics({.maxXp = 100, .userName = "Ada", .shopDuration = 0.1f});
  MetaEntity& energy = meta.CreateEntity();
  energy.AddUniqueId("energy");
  energy.AddCurrency(3);
  energy.AddCurrencyRecharge(0.1f, 60);
  energy.SetCurrencyRechargable(true);
  const MetaSaveData record = MetaSaveData::Create(meta);
  // The components come out as Currency, CurrencyRecharge, UniqueId although the id was added
  // first, and the rechargable flag is not part of the text.
  EXPECT_EQ(ToJson(record.currencies),
            R"([{"Currency":{"amount":3.0},"CurrencyRecharge":{"current":0.1,"duration":60.0},)"
            R"("UniqueId":{"id":"energy"}}])");
  EXPECT_EQ(ToJson(record.playerMetricsData),
            R"({"currentRewardsData":null,"maxXp":100.0,"userName":"Ada","numberOfStatUpgrades":0,"completedOrder":0,)"
            R"("numberOfTimesPlayedCurrentMine":0,"skipSimulation":false,"totalGivenDamage":0.0,)"
            R"("maxDamagePercentage":0.0,"minDamagePercentage":0.0,"shopOpenIndex":0,"shopDuration":0.1,)"
            R"("shopLastSelectedItem":"","shopPurchasedPayloads":"","shopSource":"","totalGoldCollected":0.0,)"
            R"("totalGoldSpent":0.0,"currentDungeonId":null})");
}

struct SaveTest : GameTest {
  // The flag is static and one test turns it on, so it is put back here to keep it from reaching
  // later tests.
  ~SaveTest() override { Dbg::isLoggable = false; }

  // Uses the row's version as the number of writes and gives 0 for a key without a row. The cast
  // to a reference throws if the service is of another type.
  static int Count(const std::string& key) {
    const DatabaseItem* row = FindValue(dynamic_cast<DatabaseService&>(AppServices::Persistence()).GetAll(), key);
    return row ? row->Version : 0;
  }
  // Long frames, which the clock cuts down to its limit, get through game time quickly.
  void RunGameSeconds(double seconds) {
    Time::SetFixedDelta(10);
    // Ends on the game clock, so it can overshoot by up to one frame's step. Callers leave a
    // margin for that.
    for (const double end = Time::Now() + seconds; Time::Now() < end;) host->Frame(1);
  }
};

TEST_F(SaveTest, NothingIsWrittenBeforeTheGameHasStarted) {
  Launch();
  AcceptConsent();
  RunFrames(2);
  ASSERT_TRUE(GameServices::IsInitialized());
  ASSERT_FALSE(HasStarted());
  // Loss of focus and the stop are both moments to save, but here the services exist while the
  // game has not started, so no record may appear.
  host->SetFocused(false);
  StopHost();
  EXPECT_FALSE(ReadRecord("app_version"));
}

TEST_F(SaveTest, SavesWithTwoFlushesOnPauseAndOnLossOfFocus) {
  Start();
  const int flushes = Count("app_version");
  host->SetFocused(false);
  host->SetFocused(true);
  // Two writes for leaving and returning together.
  EXPECT_EQ(Count("app_version"), flushes + 2);

  metaContext().ReplacePlayerLevel(4);
  host->SetPaused(true);
  const auto record = FromJson<MetaSaveData>(ReadRecord("meta_data").value());
  EXPECT_EQ(record.playerLevel, 4);
  EXPECT_EQ(record.appVersion, Application::Version());
  EXPECT_EQ(record.date, Time::UtcNow());
  EXPECT_EQ(record.date.Kind(), DateTimeKind::Utc);
}

TEST_F(SaveTest, SavesAfterTenMinutesOfGameTimeSinceTheLastSave) {
  Start();
  // Moves the save below away from the start. Counted from the start, 100 + 595 seconds would pass
  // the 600 mark and save too early; counted from that save, 595 is short and 605 is past it.
  RunGameSeconds(100);
  GameServices::Save().SaveAll();
  const int saves = Count("meta_data");
  RunGameSeconds(595);
  EXPECT_EQ(Count("meta_data"), saves);
  RunGameSeconds(10);
  EXPECT_EQ(Count("meta_data"), saves + 1);
}

TEST_F(SaveTest, AFailedSaveIsAnErrorAndTheNextOneMakesUpForIt) {
  Start();
  Dbg::isLoggable = true;
  metaContext().ReplacePlayerLevel(4);
  {
    // The block ends the connection, which rolls back the open transaction and frees the file for
    // the next save.
    SQLite::Database other(DatabaseFile().string(), SQLite::OPEN_READWRITE);
    other.exec("begin exclusive");
    GameServices::Save().SaveAll();
  }
  EXPECT_TRUE(WasLogged("Cannot save the game"));
  EXPECT_FALSE(WasLogged("All data is saved "));

  GameServices::Save().SaveAll();
  EXPECT_TRUE(WasLogged("All data is saved "));
  // The level was set before the failed save, so the failure must not have marked the change as
  // written.
  EXPECT_THAT(ReadRecord("meta_data").value(), HasSubstr(R"("playerLevel":4)"));
}

// A program that lets go of the file only after the quit's wait still leaves the player their progress:
// the failure can be tried again once the game is over, and the try writes what the quit held.
TEST_F(SaveTest, ALastSaveThatFailedCanBeTriedAgainOnceTheGameIsOver) {
  Start();
  metaContext().ReplacePlayerLevel(7);
  SQLite::Database other(DatabaseFile().string(), SQLite::OPEN_READWRITE);
  // Takes the write lock, and the connection stays open through the quit, so the last save finds
  // the file busy.
  other.exec("begin immediate");
  host->Quit();
  EXPECT_THAT(Application::Failure(), testing::Optional(HasSubstr("the file is in use by another program")));
  // Fetched before the host stops, then called after it.
  const Application::Retry retry = Application::FailureRetry();
  ASSERT_TRUE(retry);
  StopHost();
  other.exec("rollback");

  // An empty result means that the try succeeded. The lock had to be rolled back first.
  EXPECT_EQ(retry(), std::nullopt);
  EXPECT_THAT(ReadRecord("meta_data").value(), HasSubstr(R"("playerLevel":7)"));
  Restart();
  EXPECT_EQ(metaContext().playerLevel().currentLevel, 7);
}

// Only a last save offers a try: a failure at the start or in play has nothing to write again.
TEST_F(SaveTest, OnlyTheLastSavesCanBeTriedAgain) {
  Start();
  {
    SQLite::Database other(DatabaseFile().string(), SQLite::OPEN_READWRITE);
    other.exec("begin exclusive");
    GameServices::Save().SaveAll();
  }
  EXPECT_FALSE(AppServices::Persistence().LastSavesRetry());
  host->Quit();
  // The lock went with its block, so the save at the quit succeeds and there is neither a failure
  // nor a retry.
  EXPECT_FALSE(Application::Failure());
  EXPECT_FALSE(Application::FailureRetry());
}

TEST_F(SaveTest, ADeletionThatFailsIsReportedAndEndsTheGame) {
  Start();
  SQLite::Database other(DatabaseFile().string(), SQLite::OPEN_READWRITE);
  other.exec("begin exclusive");
  // The lock is still held here, so the deletion cannot go through.
  GameServices::Save().DeleteAllAndQuit();
  EXPECT_THAT(Application::Failure(), testing::Optional(testing::HasSubstr("Cannot delete the saved game")));
}

TEST_F(SaveTest, AfterDeletingEverythingTheNextStartIsAFirstOne) {
  Start();
  const std::string userId = AppServices::UserService().GetUserId();
  Preferences::SetInt("kept", 1);
  Restart();
  dataFolder.Write("outbox/notes.txt", "another program's");
  // Makes sure the file was there, or its absence later would prove nothing.
  ASSERT_TRUE(std::filesystem::exists(dataFolder.Path() / "outbox/bytebrew.jsonl"));

  AppServices::Gdpr().GetDeleteAction()();
  EXPECT_TRUE(Application::IsQuitRequested());
  // Brings the host back without starting the game, so the records are read before a new start can
  // write them again.
  RestartHost();
  for (const char* key : {"meta_data", "core_persistence", "tutorial", "app_version"}) EXPECT_FALSE(ReadRecord(key));
  EXPECT_FALSE(Preferences::HasKey("kept"));
  EXPECT_FALSE(std::filesystem::exists(dataFolder.Path() / "outbox/bytebrew.jsonl"));
  EXPECT_TRUE(std::filesystem::exists(dataFolder.Path() / "outbox/notes.txt")) << "Only the game's files go";

  Start();
  EXPECT_TRUE(AppServices::UserService().IsNewInstall());
  EXPECT_NE(AppServices::UserService().GetUserId(), userId);
}

}  // namespace
