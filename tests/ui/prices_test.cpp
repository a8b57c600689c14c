// Every price on screen goes grey while the balance falls short of it, keeps answering a tap, and takes its
// colour back as soon as the balance allows.
#include "ecs/meta.h"
#include "ecs/records/rewards.h"
#include "meta/events/fortune_wheel.h"
#include "meta/items/item_extensions.h"
#include "support/game/game_test.h"
#include "support/host/player.h"
#include "ui/kit/ui_helper.h"
#include "ui/kit/ui_views.h"

namespace {

// One price as the tests see it: how to reach it, what it is paid in and what a tap does when the
// balance is short. The name also becomes part of the test's name.
struct Price {
  const char* name;
  // Brings the price on screen, and gives the path of the control that shows it.
  std::string (*show)(Player& player);
  const char* currency;
  // A shortfall opens the shop; otherwise the tap does nothing.
  bool opensShop;
};

// Waits for the prompt of the shown reward and taps away from it to go on.
void TapThroughTheReward(Player& player) {
  player.Until("Prompt");
  player.Tap(Vector2{20, 400});
}

const Price kPrices[] = {
    {"ItemUpgrade",
     [](Player& player) {
       ItemExtensions::AddItem(Contexts::sharedInstance().meta, "item_boots", 3);
       UIViews::Popup::Item.Show([](ItemPopupPropertoes& properties) { properties.itemId = "item_boots"; });
       player.Wait(0.5);
       return std::string("UpgradeItem");
     },
     "gold", true},
    {"SecondSpin",
     [](Player& player) {
       // The first spin shows no price, so it has to be played through before the paid one is
       // offered.
       FortuneWheelExtension::CreateFortuneWheel(Contexts::sharedInstance().meta);
       UIViews::Popup::FortuneWheel.Show();
       player.Wait(0.5);
       player.Tap("Spin");
       TapThroughTheReward(player);
       player.Until("Leave");
       return std::string("SpinAgain");
     },
     "diamond", true},
    {"BonusOffer",
     [](Player& player) {
       const auto record = std::make_shared<RewardsData>();
       // Two separate rewards, which is why the reward has to be tapped through twice before the
       // bonus offer appears.
       for (const double amount : {1, 2}) {
         record->allRewards.emplace_back("gold",
                                         std::make_shared<RewardData>(RewardData{.id = "gold", .amount = amount}));
       }
       record->bonusReward = {std::make_shared<RewardData>(RewardData{.id = "item_boots", .amount = 2}), 50};
       UIHelper::ShowRewardPopup(record, /*showSummary=*/true);
       TapThroughTheReward(player);
       TapThroughTheReward(player);
       player.Until("BonusOffer/Buttons/Buy");
       return std::string("BonusOffer/Buttons/Buy");
     },
     "diamond", true},
    {"StatUpgrade",
     [](Player& player) {
       UIViews::Popup::StatsUpgrade.Show();
       player.Wait(0.5);
       return std::string("Purchase");
     },
     "gold", false},
    {"EnergyRefill", [](Player&) { return std::string("Refill"); }, "diamond", true},
    {"LuckyWheel", [](Player&) { return std::string("EventCell/Open/Price"); }, "energy", false},
};

// Runs the same test once for every row of the table, with a freshly started game each time.
class PriceTest : public GameTest, public testing::WithParamInterface<Price> {
 protected:
  void SetBalance(double amount) {
    Meta(GetParam().currency).ReplaceCurrency(amount);
    // The controls get a moment to follow the new balance before they are looked at.
    player.Wait(0.1);
  }
  static bool IsOpen(const std::string& id) {
    return UIManager::GetModule<UIControlModule>()->popupLayer->IsActive(id);
  }

  Player player;
};

TEST_P(PriceTest, LooksGreyOnlyWhileTheBalanceFallsShort) {
  constexpr double kPlenty = 1e9;
  Start();
  player.Wait(1);
  // The price is brought on screen with the balance the game starts with, so the control has to
  // react to later changes while it is already showing.
  const std::string control = GetParam().show(player);
  // The grey look is a child object of the control that shows only while the price is out of
  // reach.
  const std::string greyed = control + "/TooDear";

  SetBalance(0);
  EXPECT_TRUE(player.Sees(greyed));
  player.Tap(control);
  player.Wait(0.5);
  EXPECT_EQ(IsOpen("shop_popup"), GetParam().opensShop);
  // The tap on the grey price must buy nothing and must not push the balance below zero.
  EXPECT_EQ(Meta(GetParam().currency).currency().amount, 0);
  // The shop would otherwise stay open over the price that is looked at next.
  if (GetParam().opensShop) UIViews::Popup::Shop.Hide();
  player.Wait(0.5);

  SetBalance(kPlenty);
  EXPECT_TRUE(player.Sees(control));
  EXPECT_FALSE(player.Sees(greyed));
  SetBalance(0);
  EXPECT_TRUE(player.Sees(greyed)) << "and grey again once it is spent";
}

// The row's name labels its test, so names must be unique and made of characters that GoogleTest
// accepts, without spaces.
INSTANTIATE_TEST_SUITE_P(, PriceTest, testing::ValuesIn(kPrices), [](const auto& info) { return info.param.name; });

}  // namespace
