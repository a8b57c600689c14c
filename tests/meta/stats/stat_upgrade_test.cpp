/*
 * Buys stat upgrades through the stats screen and checks price, level and the resulting hero
 * value. UpgradeStat starts a roll that takes time, and the payment is made when it ends, so the
 * tests run two seconds before looking at the gold. The fixture leaves health as the one stat that
 * can rise, which makes the random pick certain.
 */
#include "dungeon/stats/unit_stat_extensions.h"
#include "ecs/meta.h"
#include "ecs/records/config_rows.h"
#include "meta/stats/stat_extensions.h"
#include "meta/stats/stat_view_models.h"
#include "meta/training/training_extensions.h"
#include "support/game/game_test.h"
#include "ui/kit/sprite_loader.h"

namespace {

class StatUpgradeTest : public GameTest {
 protected:
  // Stats start at level 1, so a maxLevel of 1 is already reached, and the stats set to null are
  // removed. Health can rise twice, for 100 and then 200 gold.
  StatUpgradeTest() {
    PatchConfig(R"({
      "gold": {"CurrencyConfig": {"initialAmount": 250}},
      "hero_1": {"HeroConfig": {"baseStats": {"HEALTH": 80, "MINING_SPEED": 1, "MOVEMENT_SPEED": 4}}},
      "stat_health": {"StatConfig": {"levelBoost": 0.125, "maxLevel": 3}, "Info": {"name": "Health"}},
      "stat_mining_speed": {"StatConfig": {"maxLevel": 1}}, "stat_move_speed": {"StatConfig": {"maxLevel": 1}},
      "stat_damage": null, "stat_fire_rate": null, "stat_crit_chance": null, "stat_magazine": null, "stat_reload_speed": null,
      "stats_config": {"StatsConfig": {"upgradePriceValues": "100, 200"}}
    })");
  }

  Ref<StatsViewModel> OpenScreen() { return Spawn(R"({"StatsViewModel": {}})").GetComponent<StatsViewModel>(); }
  static double Gold() { return Meta("gold").currency().amount; }
  static double Health() { return UnitStatExtensions::StatOf(*metaContext().heroStatsEntity(), StatTypes::HEALTH); }
};

TEST_F(StatUpgradeTest, GoldBuysOneLevelOfAStatThatCanRiseAndItLasts) {
  Start();
  const auto screen = OpenScreen();
  screen->UpgradeStat();
  // A call during the roll is ignored: one level is sold for 100, not two.
  screen->UpgradeStat();
  RunSeconds(2);

  EXPECT_EQ(Gold(), 150);
  EXPECT_EQ(Meta("stat_health").level().value, 2);
  // One level above the first adds 0.125 of the base: 80 x 1.125 = 90.
  EXPECT_EQ(Health(), 90);
  EXPECT_THAT(screen->UpgradePrice(), testing::EndsWith(" 200"));
  // The next price is 200 and 150 gold are left.
  EXPECT_FALSE(screen->CanAffordUpgrade());

  Restart();
  EXPECT_EQ(Health(), 90);
  const auto tile = Spawn(R"({"StatViewModel": {"initializationMode": "None"}})").GetComponent<StatViewModel>();
  tile->Initialize(MetaEntityRef(Meta("stat_health")));
  EXPECT_EQ(tile->OldValue(), "0%");
  // The boost of 12.5 percent is shown as 12.
  EXPECT_EQ(tile->Description(), "+12% Health");
}

TEST_F(StatUpgradeTest, NothingIsSoldWhenAllIsMaxedOrThePricesRunOut) {
  Start();
  Meta("stat_health").ReplaceLevel(3);
  const auto screen = OpenScreen();
  EXPECT_FALSE(screen->HasUpgrade());
  screen->UpgradeStat();
  RunSeconds(2);
  EXPECT_EQ(Gold(), 250);

  PatchConfig(R"({"stat_health": {"StatConfig": {"maxLevel": 9}}})");
  Restart();
  // Level 3 is now far from the maximum of 9, but the two upgrades behind it have used up both
  // prices, so there is nothing to sell.
  EXPECT_FALSE(OpenScreen()->HasUpgrade());
}

TEST_F(StatUpgradeTest, GoldSpentDuringTheRollCancelsThePurchase) {
  Start();
  OpenScreen()->UpgradeStat();
  // One gold short of the price while the roll is running. The purchase must be dropped as a
  // whole, with no level given and no debt.
  Meta("gold").ReplaceCurrency(99);
  RunSeconds(2);

  EXPECT_EQ(Gold(), 99);
  EXPECT_EQ(StatExtensions::GetNumberOfStatUpgrades(metaContext()), 0);
}

TEST_F(StatUpgradeTest, TheWeakestStatIsNeverTheGivenOne) {
  Start();
  // The hero's values are 1 for mining speed, 4 for movement speed and 80 for health. Leaving out
  // the lowest one makes movement speed the answer.
  EXPECT_EQ(TrainingExtensions::GetMinimumValueStat("stat_health"), "stat_mining_speed");
  EXPECT_EQ(TrainingExtensions::GetMinimumValueStat("stat_mining_speed"), "stat_move_speed");
}

TEST_F(StatUpgradeTest, ATokenShowsItsStatAndIgnoresWhatIsNoToken) {
  PatchConfig(R"({"token": {"StatTokenConfig": {"statId": "stat_health", "statValue": 25},
                            "ItemRarityConfig": {"value": "Rare"}, "Info": {"name": "Tough"}}})");
  Start();
  const auto view = Spawn(R"({"StatTokenViewModel": {}})").GetComponent<StatTokenViewModel>();
  view->Initialize(std::string("token"));
  // A currency has no token config, so the view keeps showing the token it had.
  view->Initialize(std::string("gold"));
  EXPECT_EQ(view->Name() + " " + view->Amount(), "Tough 25");
  EXPECT_TRUE(view->Sprite());
  EXPECT_EQ(view->RaritySprite(), SpriteLoader::GetSprite("Rewards#RarityRare"));

  // A stat with a rarity, not yet a certain token, can be shown as well and takes its frame from
  // the rarity.
  view->Initialize(std::pair(std::string("stat_health"), ItemRarity::Epic));
  EXPECT_EQ(view->RaritySprite(), SpriteLoader::GetSprite("Rewards#RarityEpic"));
}

}  // namespace
