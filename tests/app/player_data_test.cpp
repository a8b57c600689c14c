/*
 * Starts the game on a configuration and save records that the tests have patched, and checks the
 * player state that comes out. The fixture patches the configuration before a test body runs; a
 * test may then write a record, change the state or move the clock, and launches the game to see
 * what was loaded. Load stops once the meta context has a bag, so what it leaves is the loaded
 * state and not what later frames make of it. Expected values come from the patch unless a saved
 * record or a change in the test overrides them.
 */
#include "core/config/config_manager.h"
#include "core/init.h"
#include "core/save/meta_save_data.h"
#include "dungeon/stats/unit_stat_extensions.h"
#include "ecs/config.h"
#include "ecs/meta.h"
#include "support/game/game_test.h"

using testing::ElementsAre;

namespace {

struct PlayerDataTest : GameTest {
  // The tests expect the very numbers given here, such as 7 orders, 12 shells and a luck of 2.5,
  // so a change here needs one there. Shells and breath differ in that breath has a recharge, and
  // the 1e9 xp keep the fair locked for a new player.
  PlayerDataTest() {
    PatchConfig(R"({
      "dungeon_1": {"DungeonConfig": {"requiredOrders": 7}},
      "drone_1": {"HeroConfig": {"baseStats": {"luck": 2.5}}},
      "shells": {"CurrencyConfig": {"initialAmount": 12}, "Info": {"name": "Shells"}},
      "breath": {"CurrencyConfig": {"initialAmount": 5}, "Info": {"name": "Breath"}, "CurrencyRechargeConfig": {"max": 5, "duration": 60}},
      "stat_luck": {"StatConfig": {"type": "luck", "maxLevel": 9}, "DroneStat": {}},
      "event_fair": {"EventConfig": {"unlockXp": 1e9}, "Info": {"name": "Fair", "image": "Wheel#Wheel"}}})");
  }

  // Without frames, so that no system has touched what was loaded.
  void Load() {
    Launch();
    AcceptConsent();
    // The bag stands for the whole loaded state. If it does not come, the message carries the
    // reason the application gave for failing.
    ASSERT_TRUE(RunUntil([] { return metaContext().hasBag(); })) << Application::Failure().value_or("");
  }
};

TEST_F(PlayerDataTest, ANewPlayerComesFromTheConfiguration) {
  Load();
  EXPECT_EQ(Meta("shells").currency().amount, 12);
  EXPECT_FALSE(Meta("shells").isCurrencyRechargable());
  EXPECT_TRUE(Meta("breath").isCurrencyRechargable());
  EXPECT_EQ(metaContext().playerLevel().currentLevel, 1);
  // MatchesRegex has to match the whole name, so Player_0042 passes and Player_42 does not.
  EXPECT_THAT(metaContext().playerMetrics().data.userName, testing::MatchesRegex("Player_[0-9]{4}"));
  EXPECT_TRUE(metaContext().bag().ores->empty());
  EXPECT_TRUE(metaContext().purchasedProducts().products->empty());
  EXPECT_EQ(metaContext().currentDungeon().id, "dungeon_1");
  EXPECT_EQ(metaContext().currentDungeonEntity()->orderObjective().requiredAmount, 7);
  EXPECT_EQ(Meta("stat_luck").level().value, 1);
  EXPECT_TRUE(Meta("stat_luck").isDroneStat() && !Meta("stat_luck").isHeroStat());
  EXPECT_EQ(UnitStatExtensions::StatOf(*metaContext().droneStatsEntity(), "luck"), 2.5);
  EXPECT_TRUE(Meta("event_fair").isLocked());
}

TEST_F(PlayerDataTest, ARestartFindsTheSameState) {
  // Their clocks run on across the restart.
  PatchConfig(R"({"product_daily_gift": {"TimedShopProductConfig": null},
                  "product_miners_bundle": {"TimedShopProductConfig": null}})");
  Start();
  RunSeconds(1);
  // A quarter has an exact binary form, so the comparison of texts below cannot fail on rounding
  // of this amount.
  Meta("shells").ReplaceCurrency(0.25);
  Meta("stat_luck").ReplaceLevel(4);
  metaContext().ReplacePlayerLevel(3);
  metaContext().ReplaceBag(MakeMap<std::string, int>({{"ore_emerald", 9}, {"ore_copper", 2}}));
  metaContext().currentDungeonEntity()->ReplaceOrderObjective(2, 7);
  metaContext().playerMetrics().data.totalGoldSpent = 80;
  (*metaContext().purchasedProducts().products)["pack"] = {2, {DateTime::Utc(2025, 1, 2)}};
  // The state is compared as the text of its save data, so whatever the save covers is compared at
  // once, without a list of fields here.
  const std::string before = ToJson(MetaSaveData::Create(metaContext()));

  // The host is restarted and then only loaded, where Start would go on to play frames that could
  // change the state before it is compared.
  RestartHost();
  Load();
  EXPECT_EQ(ToJson(MetaSaveData::Create(metaContext())), before);
}

TEST_F(PlayerDataTest, TimeAwayCountsOnceAtResumeAndAtTheNextStart) {
  // Looks the currency up at each call, because a restart builds the entities anew.
  const auto remaining = [] { return Meta("breath").infiniteCurrency().remainingTime; };
  Start();
  Meta("breath").AddInfiniteCurrency(1000);
  host->SetPaused(true);
  host->SkipVirtualTime(100);
  host->SetPaused(false);
  // 1000 seconds less the 100 of the pause. The half second of slack is for time that passes while
  // the game itself runs.
  EXPECT_NEAR(remaining(), 900, 0.5);

  Restart(200);
  // 900 less 200 is 700. Were the pause counted a second time at this start, 600 would be left.
  EXPECT_NEAR(remaining(), 700, 0.5);
  Restart(-50);
  // The clock went back by 50, and those seconds are given back: 700 plus 50.
  EXPECT_NEAR(remaining(), 750, 0.5) << "a clock that was set back";
}

TEST_F(PlayerDataTest, WhatARecordLacksComesFromTheConfiguration) {
  // The first record lacks the fields altogether, the second has them as null, zero or empty
  // lists. Both have to end in the same defaults; a saved level of 0 becomes 1.
  for (const char* record : {"{}", R"({"playerLevel": 0, "playerMetricsData": null, "currencies": null, "orders": null,
                                      "dungeonsInfo": [], "stats": null, "bag": null, "shopData": null})"}) {
    RestartHost();
    // The record has to be written before Load, which launches the game that reads it.
    WriteRecord("meta_data", record);
    Load();
    EXPECT_EQ(metaContext().playerLevel().currentLevel, 1);
    EXPECT_EQ(Meta("shells").currency().amount, 12);
    EXPECT_EQ(metaContext().currentDungeon().id, "dungeon_1");
    EXPECT_TRUE(metaContext().hasPlayerMetrics() && metaContext().bag().ores && metaContext().hasPurchasedProducts());
  }
}

TEST_F(PlayerDataTest, WhatTheConfigurationNoLongerHasIsDropped) {
  // The pack is a product without a refresh, so the RefreshingShopProduct saved for it below has
  // no ground in the configuration.
  PatchConfig(R"({"pack": {"ShopProductConfig": {}}})");
  // Buttons and old_pack are ids without a configuration, and Retired stands beside a currency
  // that is still there: that one entry must not cost breath its saved amount of 2, which wins
  // over the initial 5.
  WriteRecord("meta_data", R"({
    "date": "2025-03-10T12:00:00Z",
    "currencies": [{"Currency": {"amount": 1.0}, "UniqueId": {"id": "buttons"}},
                   {"Currency": {"amount": 2.0}, "UniqueId": {"id": "breath"}, "Retired": {}}],
    "shopData": {"shopProducts": [{"ShopProduct": {}, "UniqueId": {"id": "old_pack"}},
                                  {"ShopProduct": {}, "UniqueId": {"id": "pack"}, "RefreshingShopProduct": {}}]}})");
  Load();
  EXPECT_FALSE(ContextsExtensions::GetEntityWithUniqueId(metaContext(), "buttons"));
  EXPECT_FALSE(ContextsExtensions::GetEntityWithUniqueId(metaContext(), "old_pack"));
  EXPECT_FALSE(Meta("pack").hasRefreshingShopProduct());
  EXPECT_EQ(Meta("breath").currency().amount, 2);
  EXPECT_TRUE(Meta("breath").isCurrencyRechargable());
}

TEST_F(PlayerDataTest, ADungeonWithoutAWorldJoinsThatOfTheOneBefore) {
  // Both dungeons share these fields, so they differ in what matters here: crater names the world
  // moon and basin names none.
  const std::string playable = R"("mapSize": {"x": 30, "y": 30}, "dungeonLevel": 12, "collectGoal": 60,
                                  "boosterSetId": "boosters_1", "mineVFX": "Prefabs/Vfx/Dungeon/RocksVFX")";
  PatchConfig(R"({"moon": {"WorldConfig": {}, "Info": {"name": "Moon"}},
                  "crater": {"DungeonConfig": {"worldId": "moon", )" +
              playable + R"(},
                             "Prefab": {"path": "Prefabs/Game/Dungeons/Canyon"}, "Info": {"name": "Crater"}},
                  "basin": {"DungeonConfig": {)" +
              playable + R"(}, "Prefab": {"path": "Prefabs/Game/Dungeons/Canyon"}, "Info": {"name": "Basin"}}})");
  Load();
  // ElementsAre checks the order too: crater first, then basin, which follows it in the patch.
  EXPECT_THAT(ConfigManager::GetConfig("moon")->worldConfig().dungeonIds, ElementsAre("crater", "basin"));
}

TEST_F(PlayerDataTest, OnlyAQuickStartLingersOnTheSplash) {
  Load();
  RunSeconds(0.3);
  // The two checks put the end of the splash between 0.3 and 0.4 seconds after the load.
  EXPECT_FALSE(HasStarted());
  RunSeconds(0.1);
  EXPECT_TRUE(HasStarted());

  RestartHost();
  // Four seconds go by before the launch, so the start counts as slow and the game has started by
  // the end of Load, with no further wait.
  host->SkipVirtualTime(4);
  // Added before Load so that it hears the event, which has to be raised while there is no bag
  // yet.
  Init::InitializationCompleted.Add([] { EXPECT_FALSE(metaContext().hasBag()); });
  Load();
  EXPECT_TRUE(HasStarted());
}

}  // namespace
