/*
 * Checks that the currency counter shows the balance less what is still in the air. The fixture
 * puts a gold counter on the canvas and sets the balance to 600. Creating a flight takes its
 * amount off the figure, and landing or cancelling gives it back, so expected figures are 600 less
 * the held amount. Further tests cover rounding, shortening, an infinite period and the price of
 * an energy refill.
 */
#include "core/game_services.h"
#include "ecs/config.h"
#include "ecs/meta.h"
#include "ui/kit/currency_view_model.h"
#include "ui/kit/energy_view_model.h"
#include "ui/kit/flying_object_actions.h"
#include "ui/kit/flying_object_helper.h"
#include "ui/kit/kit_test.h"

namespace {

class CurrencyCounterTest : public KitTest {
 protected:
  void SetUp() override {
    StartKit();
    gold = Show(R"({"include": "Prefabs/UI/Kit/GoldCounter"})").GetComponent<CurrencyViewModel>();
    Meta("gold").ReplaceCurrency(600);
    RunSteps();
  }

  static size_t GoldIcons() {
    const auto* icons = Flights().GetFlyingObjectsWithId("Prefabs/UI/FlyingObjects/Gold");
    return icons ? icons->size() : 0;
  }
  static ActionQueue& Queue() { return GameServices::ActionQueue().DefaultQueue(); }

  Ref<CurrencyViewModel> gold;
};

TEST_F(CurrencyCounterTest, GrowsAsEachIconLands) {
  FlyingObjectHelper::CreateCurrencyFlyingObjects(Vector3{0.5f, 0.3f, 0}, "gold", 480);
  EXPECT_TRUE(player.Reads("120"));

  std::vector<int64_t> shown;
  gold->PropertyChanged.Add([&](auto&, const auto& e) {
    if (e.propertyName == "Amount") shown.push_back(gold->Amount());
  });
  ASSERT_TRUE(RunUntil([] { return !Flights().HasFlyingObject(); }));
  // 480 over 12 icons is 40 each: the counter starts at 600 - 480 = 120, reads 160 after the first
  // landing and 600 after the last.
  EXPECT_THAT(shown, testing::ElementsAre(160, 200, 240, 280, 320, 360, 400, 440, 480, 520, 560, 600));
  // The handler refers to locals of this test while the counter belongs to the fixture, so it is
  // removed before they go.
  gold->PropertyChanged.Clear();
}

TEST_F(CurrencyCounterTest, ABurstSharesItsAmountAmongAtMostTwelveIcons) {
  // A fraction counts as one more icon, 2.5 giving 3, and zero or less sends none.
  const struct {
    double amount;
    size_t icons;
    int64_t shown;
  } cases[] = {{500, 12, 100}, {7, 7, 593}, {2.5, 3, 597}, {0, 0, 600}, {-4, 0, 600}};
  for (const auto& [amount, icons, shown] : cases) {
    FlyingObjectHelper::CreateCurrencyFlyingObjects("ThumbUp", "gold", amount);
    EXPECT_EQ(GoldIcons(), icons) << amount;
    EXPECT_EQ(gold->Amount(), shown) << amount;
    Flights().CancelAllFlyingObjects(/*silent=*/false);
  }
}

TEST_F(CurrencyCounterTest, RoundsHalvesToEven) {
  for (const auto& [balance, shown] : {std::pair{2.5, 2}, {3.5, 4}}) {
    Meta("gold").ReplaceCurrency(balance);
    RunSteps();
    EXPECT_EQ(gold->Amount(), shown);
  }
}

TEST_F(CurrencyCounterTest, ShortensAHugeBalanceToFitThePill) {
  Meta("gold").ReplaceCurrency(987654321012);
  RunSteps();
  EXPECT_TRUE(player.Reads("987.65b"));
}

TEST_F(CurrencyCounterTest, ForgetsAnInfinitePeriodThatEndedWhileItWasHidden) {
  SceneObject& counter = Show(R"({"include": "Prefabs/UI/Kit/EnergyCounter"})");
  const CurrencyViewModel& energy = *counter.GetComponent<CurrencyViewModel>();
  EXPECT_EQ(energy.Time(), "Full");

  Meta("energy").AddInfiniteCurrency(65.9);
  RunSteps();
  EXPECT_TRUE(player.Reads("01:05"));

  counter.SetActive(false);
  Meta("energy").RemoveInfiniteCurrency();
  RunSteps();
  EXPECT_TRUE(energy.IsInfinite()) << "a hidden counter does not listen";
  // Becoming active reads the state afresh, with no step run in between.
  counter.SetActive(true);
  EXPECT_FALSE(energy.IsInfinite());
}

TEST_F(CurrencyCounterTest, QueuedActionsHoldTheirAmountsBackAndFlyInTurn) {
  Queue().Push<CreateCurrencyFlyingObjectAction>("gold", 25, Vector2{0.5f, 0.5f}, "");
  // A result with nothing in it must still finish, or the queue would stop here.
  Queue().Push<RewardsWithPopupAction>(RewardResult{});
  Queue().Push<CreateStarFlyingObjectAction>();
  Queue().Push<RewardsWithPopupAction>(RewardResult{{{"gold", 100}}});
  // Pushing alone creates the flights, so 600 - 25 - 100 = 475 shows before a frame has run.
  EXPECT_EQ(GoldIcons(), 10u + 20u);
  EXPECT_EQ(gold->Amount(), 475);
  RunSeconds(0.2);
  EXPECT_TRUE(player.Reads("+25"));

  ASSERT_TRUE(RunUntil([] { return GoldIcons() == 20; }));
  EXPECT_EQ(gold->Amount(), 500);
  // The reward popup's card sends icons of its own.
  ASSERT_TRUE(RunUntil([] { return !Queue().HasAction() && GoldIcons() == 0; }));
  EXPECT_EQ(gold->Amount(), 600);
}

TEST_F(KitTest, AnEnergyRefillIsBoughtOnlyWhenItCanBePaid) {
  PatchConfig(R"({"energy": {"CurrencyRechargeConfig": {"max": 30}}})");
  StartKit();
  const EnergyConfigComponent& offer = configContext().energyConfig();
  EnergyViewModel& refill = *Show(R"({"EnergyViewModel": {}})").GetComponent<EnergyViewModel>();
  Meta("energy").ReplaceCurrency(0);

  // One short of the cost buys nothing and leaves energy at 0; the exact cost fills it to the
  // patched 30 and is spent in full.
  for (const auto& [balance, energy] : {std::pair{offer.refillCost - 1, 0}, {offer.refillCost, 30}}) {
    Meta(offer.refillCostCurrency).ReplaceCurrency(balance);
    refill.Refill();
    RunSteps(2);
    EXPECT_EQ(Meta("energy").currency().amount, energy);
  }
  EXPECT_EQ(Meta(offer.refillCostCurrency).currency().amount, 0);
}

}  // namespace
