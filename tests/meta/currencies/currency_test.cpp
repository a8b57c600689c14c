/*
 * Runs the currency functions against a started game and checks the balances, events and view
 * models that follow. The fixture patches the config in its constructor, so a test can patch more
 * before it calls Start. Direct calls such as SpendCurrency change a balance at once, while
 * timers, energy requests and the level bar need steps to catch up. Restart with a number of
 * seconds stands for time spent away.
 */
#include "core/game_services.h"
#include "ecs/game.h"
#include "ecs/meta.h"
#include "host/scene/scene_object.h"
#include "meta/currencies/currency_extensions.h"
#include "meta/player/player_view_models.h"
#include "support/game/game_test.h"
#include "support/host/outbox_reader.h"

using namespace CurrencyExtensions;

namespace {

class CurrencyTest : public GameTest {
 protected:
  CurrencyTest() {
    // Energy starts at its recharge maximum of 20, so a test has to spend some before a timer can
    // run.
    PatchConfig(R"({
      "energy": {"CurrencyConfig": {"initialAmount": 20}, "CurrencyRechargeConfig": {"max": 20, "duration": 300}},
      "gold": {"CurrencyConfig": {"initialAmount": 0}},
      "diamond": {"CurrencyConfig": {"initialAmount": 100}}
    })");
  }

  static double Amount(const std::string& id) { return GetCurrency(metaContext(), id); }

  // Leaves a request entity for the systems and gives them two steps to settle it. An amount of -1
  // asks for a full refill, which adds the maximum of 20.
  void RequestEnergy(int amount, int cost, const std::string& currency) {
    metaContext().CreateEntity().AddAddEnergy(amount, cost, currency);
    RunSteps(2);
  }
};

TEST_F(CurrencyTest, ChangesAreCountedAndTaggedOnesReported) {
  Start();
  AddCurrency(metaContext(), "gold", 12.7, CurrencyEventData{"shop", "pile"});
  SpendCurrency(metaContext(), "gold", 2);
  EXPECT_TRUE(SpendCurrency(metaContext(), "diamond", 30, CurrencyEventData{"fortune_wheel", "re_spin"}));
  RunFrames(2);

  EXPECT_DOUBLE_EQ(Amount("gold"), 10.7);
  EXPECT_EQ(Amount("diamond"), 70);
  EXPECT_EQ(metaContext().playerMetrics().data.totalGoldCollected, 12.7);
  EXPECT_EQ(metaContext().playerMetrics().data.totalGoldSpent, 2);
  EXPECT_EQ(Meta("diamond").currencyRemoved().amount, 30);
  // The untagged spend of 2 gold sends no event, so one econ_earn and one econ_spend remain from
  // three changes.
  ASSERT_EQ(SentEvents("econ_earn").size(), 1u);
  // The event drops the fraction of 12.7, while the balance and the metrics keep it.
  EXPECT_THAT(SentEvents("econ_earn")[0].at("amount").dump(), testing::AnyOf("12", "\"12\""));
  EXPECT_EQ(SentEvents("econ_spend").size(), 1u);
  EXPECT_THROW(Amount("buttons"), std::out_of_range);
}

TEST_F(CurrencyTest, AnInfiniteCurrencyIsFreeUntilItsTimeRunsOut) {
  Start();
  AddInfiniteCurrency(metaContext(), "diamond", 1);
  // The grants add up to 100 seconds: still running after the first 60 away, over after 120.
  AddInfiniteCurrency(metaContext(), "diamond", 99);
  Restart(60);
  EXPECT_TRUE(CanAfford(metaContext(), "diamond", 1e9));
  // False here means that nothing was taken, not that the price was too high.
  EXPECT_FALSE(SpendCurrency(metaContext(), "diamond", 30));
  EXPECT_EQ(Amount("diamond"), 100);

  Restart(60);
  EXPECT_FALSE(CanAfford(metaContext(), "diamond", 101));
}

TEST_F(CurrencyTest, EnergyRechargesAcrossTimeAwayUpToItsMaximum) {
  Start();
  SpendCurrency(metaContext(), "energy", 5);
  RunSeconds(2);
  SpendCurrency(metaContext(), "energy", 1);
  RunSteps();
  EXPECT_GT(Meta("energy").currencyRecharge().current, 1.9f) << "a running timer goes on";

  // 20 - 5 - 1 leaves 14. The 2 seconds played and 700 away hold two recharges of 300, giving 16,
  // with 102 seconds left on the timer.
  Restart(700);
  EXPECT_EQ(Amount("energy"), 16);
  EXPECT_NEAR(Meta("energy").currencyRecharge().current, 102, 5);

  Restart(30 * 24 * 3600);
  EXPECT_EQ(Amount("energy"), 20);
  EXPECT_FALSE(Meta("energy").hasCurrencyRecharge());
}

TEST_F(CurrencyTest, ARechargeNeverTakesBoughtEnergyAway) {
  Start();
  SpendCurrency(metaContext(), "energy", 15);
  RunSteps();
  // Saved before the step that would have stopped the timer.
  AddCurrency(metaContext(), "energy", 20);
  // 5 + 20 is 25, already above the maximum of 20. The 1000 seconds away must neither add to it
  // nor cut it back to 20.
  Restart(1000);
  EXPECT_EQ(Amount("energy"), 25);
  EXPECT_FALSE(Meta("energy").hasCurrencyRecharge());
}

TEST_F(CurrencyTest, RefillsComeOnTopAndOnlyWhenPaid) {
  Start();
  SpendCurrency(metaContext(), "energy", 15);
  // One diamond more than the 100 held, so the refill is refused.
  RequestEnergy(-1, 101, "diamond");
  EXPECT_EQ(Amount("energy"), 5);

  RequestEnergy(3, 0, "");
  EXPECT_EQ(Amount("energy"), 8);

  RequestEnergy(-1, 60, "diamond");
  // 8 + 20 = 28: a refill adds the maximum instead of filling up to it.
  EXPECT_EQ(Amount("energy"), 28);
  EXPECT_EQ(Amount("diamond"), 40);
  EXPECT_FALSE(Meta("energy").hasCurrencyRecharge());
  EXPECT_TRUE(metaContext().GetEntities(MetaMatcher::AddEnergy).empty());
}

TEST_F(CurrencyTest, TheLevelBarFollowsXpAndIsFullAtTheLastLevel) {
  PatchConfig(R"({"player_level_data": {"PlayerLevelConfig": {"levels": [{"requiredXp": 40}, {"requiredXp": 90}]}}})");
  Start();
  const auto bar = Spawn(R"({"PlayerLevelViewModel": {}})").GetComponent<PlayerLevelViewModel>();
  AddCurrency(metaContext(), "xp", 15);
  RunSteps();
  EXPECT_EQ(bar->XpAmount(), 15);
  EXPECT_EQ(bar->MaxXpAmount(), 40);

  // Level 7 lies past the two configured levels, so the bar shows the last requirement, 90, in
  // place of the xp held.
  metaContext().ReplacePlayerLevel(7);
  AddCurrency(metaContext(), "xp", 1);
  RunSteps();
  EXPECT_TRUE(bar->IsMaxedOut());
  EXPECT_EQ(bar->XpAmount(), 90);
}

TEST_F(CurrencyTest, AnObjectForSaleIsPaidForOnce) {
  PatchConfig(R"({"gate": {"PurchasableConfig": {"purchaseCost": 50, "purchaseText": "Open"}}})");
  Start();
  GameEntity& gate = gameContext().CreateEntity();
  gate.AddConfigId("gate");
  gate.AddPurchasable(1);
  const auto tag = Spawn(R"({"PurchasableViewController": {}})").GetComponent<PurchasableViewController>();
  tag->Initialize(GameEntityRef(gate));
  tag->OnPurchase();
  EXPECT_TRUE(gate.hasPurchasable());

  // 110 would pay the cost of 50 twice, so a balance of 60 proves that the second call found
  // nothing left to buy.
  AddCurrency(metaContext(), "gold", 110);
  RunSteps();
  EXPECT_TRUE(tag->CanPurchase());
  tag->OnPurchase();
  tag->OnPurchase();
  EXPECT_EQ(Amount("gold"), 60);
  EXPECT_FALSE(gate.hasPurchasable());
}

}  // namespace
