/*
 * Sells products through purchase requests, the store handler and the real shop popup, and checks
 * balances, limits, timers and saved data. Buy puts a request on a new entity and waits, because
 * the systems handle it in a later step; the UI tests tap through the same path with a simulated
 * player. Products are patched into the config before Start, and balances are set after it. Time
 * away is simulated with Restart, which starts the game again from its save, or Background, which
 * keeps it running; both take seconds.
 */
#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "core/config/config_manager.h"
#include "core/game_services.h"
#include "ecs/config.h"
#include "ecs/meta.h"
#include "framework/script/script_function.h"
#include "framework/script/zarn_script.h"
#include "host/scene/object_template.h"
#include "host/time.h"
#include "meta/currencies/currency_extensions.h"
#include "meta/shop/shop_extensions.h"
#include "meta/shop/shop_purchases.h"
#include "meta/shop/shop_systems.h"
#include "meta/shop/shop_view_models.h"
#include "support/game/game_test.h"
#include "support/host/outbox_reader.h"
#include "support/host/player.h"
#include "ui/kit/ui_views.h"
#include "ui/popups/shop_popups.h"

namespace {

constexpr double kDay = 86400;

class ShopTest : public GameTest {
 protected:
  // A product of that id that gives 7 stars, with more components laid over it.
  void AddProduct(const std::string& id, const std::string& components = "{}") {
    // Each cost line is a quantity followed by alternative prices: one unit costs 100 gold or 5
    // diamonds, five cost 400 gold or 20 diamonds. A purchaseAmount of -1 sets no limit.
    Json product = ParseJson(R"x({
      "ShopProductConfig": {"purchaseAmount": -1, "content": "#AddCurrency(\"currency\": \"star\", \"amount\": 7)"},
      "CurrencyShopProductConfig": {"cost": ["1: 100+gold, 5+diamond", "5: 400+gold, 20+diamond"]},
      "Info": {"name": "Stars", "image": "Icons#Star"}, "Prefab": {"path": "Prefabs/UI/Shop/PackCard"}})x");
    // Merging goes down into nested objects, so a test can replace a single field and keep the
    // rest; a null removes the field.
    product.merge_patch(ParseJson(components));
    PatchConfig(DumpJson(Json{{id, product}}));
  }
  // Makes that product all that the shop sells.
  void SellOnly(const std::string& id) {
    // A null drops a category from the config. The remaining one is given a list with just this
    // product, so a tap on "Buy" can mean nothing else.
    PatchConfig(fmt::format(R"({{"shop_category_specials": null, "shop_category_diamonds": null,
      "shop_category_energys": null, "shop_category_golds": {{"ShopCategory": {{"bundles": ["{}"]}}}}}})",
                            id));
  }

  void StartWith(double gold, double diamonds) {
    Start();
    // Balances are set once the game runs, and the short wait lets the systems react before the
    // test acts.
    CurrencyExtensions::SetCurrency(metaContext(), "gold", gold);
    CurrencyExtensions::SetCurrency(metaContext(), "diamond", diamonds);
    player.Wait(0.1);
  }
  // Only asks for the purchase. Whether it went through has to be read from the balances, since a
  // refused request disappears in the same way.
  void Buy(const std::string& id, int quantity = 1, bool rewarded = false) {
    metaContext().CreateEntity().AddPurchaseCurrencyShopProduct(id, quantity, 0, rewarded);
    player.Wait(0.1);
  }
  void OpenShop(const std::string& category = "") {
    UIViews::Popup::Shop.Show([&](ShopPopupProperties& properties) { properties.category = category; });
    player.Wait(1);
  }

  static double Balance(const std::string& id) { return Meta(id).currency().amount; }
  static int Bought(const std::string& id) {
    return PurchasedProductsExtensions::GetPurchasedProductCount(metaContext(), id);
  }

  Player player;
};

TEST_F(ShopTest, OnePaymentBuysTheWholeQuantityAndIsSavedAtOnce) {
  AddProduct("stars");
  StartWith(1250, 0);
  // Five units cost 400 as one payment, not 5 x 100. Three payments take 1200 of the 1250 gold and
  // bring 15 units.
  for (int i = 0; i < 4; ++i) Buy("stars", 5);

  EXPECT_EQ(Balance("gold"), 50) << "the fourth cannot be paid";
  EXPECT_EQ(Balance("star"), 15 * 7);
  // Read straight from the stored record without a restart, which shows that a purchase does not
  // wait for a later save.
  const Json saved = ParseJson(*ReadRecord("meta_data"))["shopData"]["products"]["stars"];
  EXPECT_EQ(saved["totalCount"], 15);
  // The total counts all 15 units, but the list of single purchases stops at 10.
  EXPECT_EQ(saved["lastPurchases"].size(), 10u);
  // The refused fourth request must be cleared too, or it would be tried again as soon as gold
  // comes in.
  EXPECT_TRUE(metaContext().GetGroup(MetaMatcher::PurchaseCurrencyShopProduct).empty());
}

TEST_F(ShopTest, DiamondsAreOfferedOnlyWhenNothingElseCanBePaid) {
  AddProduct("stars");
  StartWith(0, 1000);
  const ConfigEntity& config = *ConfigManager::GetConfig("stars");
  using Cost = std::pair<int, int>;
  // A cost is the quantity of the price line and the index of the currency, 0 for gold and 1 for
  // diamonds. Without a quantity the largest line that gold can pay is chosen: 400 gold gives {5,
  // 0}. If gold pays for none, it is the single unit in diamonds, {1, 1}, though 1000 diamonds
  // would cover five. With a quantity of 5 the line is fixed, so 100 gold leads to {5, 1}.
  for (const auto& [gold, first, forFive] :
       {std::tuple(0, Cost(1, 1), Cost(5, 1)), {100, {1, 0}, {5, 1}}, {400, {5, 0}, {5, 0}}}) {
    CurrencyExtensions::SetCurrency(metaContext(), "gold", gold);
    EXPECT_EQ(ShopExtensions::GetShopCurrencyCost(config), first) << gold;
    EXPECT_EQ(ShopExtensions::GetShopCurrencyCost(config, 5), forFive) << gold;
  }
}

TEST_F(ShopTest, BoughtAndExpiredUnitsCountAgainstTheLimit) {
  AddProduct("stars", R"({"ShopProductConfig": {"purchaseAmount": 3}, "Tag": {"tags": "sale"}})");
  AddProduct("never", R"({"ShopProductConfig": {"purchaseAmount": 0}, "Tag": {"tags": "sale"}})");
  StartWith(1000, 0);
  Buy("stars");
  int remaining = 0;
  EXPECT_TRUE(ShopExtensions::CanPurchaseProduct(*ConfigManager::GetConfig("stars"), remaining));
  EXPECT_EQ(remaining, 2);
  // Both products carry the tag, but a limit of 0 means that "never" is not on sale at all.
  EXPECT_EQ(ShopExtensions::GetActiveProducts("sale").size(), 1u);

  (*metaContext().purchasedProducts().expiredProducts)["stars"].resize(2);
  // One bought and two expired units make up the limit of 3.
  EXPECT_TRUE(ShopExtensions::GetActiveProducts("sale").empty());

  Buy("stars");
  EXPECT_EQ(Balance("gold"), 900) << "nothing is sold beyond the limit";
  // Expired units use up the limit without being counted as bought.
  EXPECT_EQ(Bought("stars"), 1);
}

TEST_F(ShopTest, TheFreeUnitComesBackOnceForAnyTimeAway) {
  AddProduct("gift",
             R"({"FreeShopProductConfig": {"amount": 1}, "TimedShopProductConfig": {"refreshCron": "0 0 * * *"}})");
  StartWith(100, 0);
  // The first unit is free and leaves the gold alone; the second, with the free one gone, costs
  // the full 100.
  Buy("gift");
  EXPECT_EQ(Balance("gold"), 100);
  Buy("gift");
  EXPECT_EQ(Balance("gold"), 0);

  // Waits before reading, so that the systems have had time to refresh the counter after a restart
  // or a return.
  const auto freeUnits = [&] {
    player.Wait(0.1);
    return Meta("gift").freePurchaseCounter().value;
  };
  // Away for a single second: the restart itself must not hand out a new free unit.
  Restart(1);
  EXPECT_EQ(freeUnits(), 0);
  player.Background(kDay);
  EXPECT_EQ(freeUnits(), 1) << "a restart must not stop the schedule";
  Buy("gift");
  // Five midnights pass, but the counter is filled up to its amount of 1 and does not collect 5.
  Restart(5 * kDay);
  EXPECT_EQ(freeUnits(), 1);
  Buy("gift");
  EXPECT_EQ(freeUnits(), 0);
  // Four purchases went through, three free and one paid.
  EXPECT_EQ(Balance("star"), 4 * 7);

  PatchConfig(R"({"gift": {"FreeShopProductConfig": null}})");
  Restart(kDay);
  EXPECT_EQ(freeUnits(), 0) << "it is free no longer";
}

TEST_F(ShopTest, CountdownsRunWhileAwayAndOnlyADurationStartsAgain) {
  // Taken before the start because endTimeEpoch is a fixed moment, while a duration counts from
  // when the product goes live.
  const int64_t now = Time::UtcNow().ToUnixSeconds();
  AddProduct("lasting", R"({"TimedShopProductConfig": {"duration": 1000}})");
  AddProduct("dated", fmt::format(R"({{"TimedShopProductConfig": {{"endTimeEpoch": {}}}}})", now + 1000));
  StartWith(0, 0);
  Restart(600);
  // 1000 seconds less the 600 away, with some room for the time the start itself takes.
  EXPECT_NEAR(Meta("lasting").timedShopProduct().remainingTime, 400, 20);
  EXPECT_NEAR(Meta("dated").timedShopProduct().remainingTime, 400, 20);

  player.Background(600);
  player.Wait(0.1);
  EXPECT_FALSE(ShopExtensions::IsLive("lasting"));
  EXPECT_FALSE(ShopExtensions::IsLive("dated"));

  Restart();
  // A duration that ran out begins again in full at the next start; a date that has passed stays
  // passed.
  EXPECT_NEAR(Meta("lasting").timedShopProduct().remainingTime, 1000, 5);
  EXPECT_FALSE(ShopExtensions::IsLive("dated"));
}

TEST_F(ShopTest, RewardedUnitsPayInInstalmentsAndRefillOnlyByTheirOwnSystem) {
  AddProduct(
      "stars",
      R"({"RewardedShopProductConfig": {"rewardedVideo": 2, "rewardedVideoTime": 60, "watchAllToGetReward": true}})");
  StartWith(100, 0);
  // Two videos pay for one unit, so the first gives nothing and the second gives 7 stars. The
  // third request finds no videos left and is paid with 100 gold.
  for (const auto& [stars, gold] : {std::pair(0, 100), {7, 100}, {14, 0}}) {
    Buy("stars", 1, /*rewarded=*/true);
    EXPECT_EQ(Balance("star"), stars);
    EXPECT_EQ(Balance("gold"), gold);
  }

  Restart(120);
  // The refresh time of 60 seconds is long over, yet starting the game does not refill the
  // counter.
  EXPECT_EQ(Meta("stars").rewardedCounter().amount, 0);
  RewardedVideoRefreshSystem refill(Contexts::sharedInstance());
  // Run by hand, the system sets the counter back to 2 and takes the refresh time off, since
  // nothing is left to wait for.
  refill.Initialize();
  refill.Execute();
  EXPECT_EQ(Meta("stars").rewardedCounter().amount, 2);
  EXPECT_FALSE(Meta("stars").hasRewardedRefreshTime());
}

// Returns a bare entity as a trigger's result. Whatever the test later finds on it must have been
// put there by the shop.
struct NewEntityFunction : AbstractZarnScriptFunction {
  Value Execute(FunctionData*) override { return MetaEntityRef(Contexts::sharedInstance().meta.CreateEntity()); }
};

TEST_F(ShopTest, WhatATriggerReturnsBecomesTheLiveProduct) {
  // The name has to be registered before the trigger that uses it runs.
  ZarnScript::AddFunction<NewEntityFunction>("NewEntity");
  AddProduct("stars",
             R"x({"ShopProductConfig": {"trigger": "#NewEntity()"}, "FreeShopProductConfig": {"amount": 2}})x");
  StartWith(0, 0);
  EXPECT_TRUE(ShopExtensions::IsLive("stars"));
  EXPECT_EQ(Meta("stars").freePurchaseCounter().value, 2);
}

TEST_F(ShopTest, TheStoreReportsSuccessOnlyForWhatItDelivered) {
  AddProduct("stars");
  AddProduct("hollow", R"({"ShopProductConfig": {"content": ""}})");
  // No balance is needed: the handler is told of a purchase already made through the store, so
  // neither gold nor diamonds are charged.
  StartWith(0, 0);
  GameServices::StoreHandler().OnProcessPurchase("hollow");
  GameServices::StoreHandler().OnProcessPurchase("stars");
  player.Wait(0.1);

  const std::vector<Json> funnel = SentEvents("iap_shop_funnel");
  ASSERT_EQ(funnel.size(), 2u);
  EXPECT_TRUE(DumpJson(funnel[0]).find("imp_failed") != std::string::npos);
  EXPECT_TRUE(DumpJson(funnel[1]).find("success") != std::string::npos);
  EXPECT_EQ(Balance("star"), 7);
  // The purchase still counts as bought, even though it was reported as failed.
  EXPECT_EQ(Bought("hollow"), 1);
}

TEST_F(ShopTest, DiamondsAreSpentOnlyAfterAConfirmation) {
  AddProduct("stars", R"({"ShopProductConfig": {"purchaseAmount": 1}})");
  SellOnly("stars");
  StartWith(0, 4);
  OpenShop();
  player.Tap("Buy");
  player.Wait(0.2);
  // 4 diamonds are one short of the price of 5, so a message appears instead of the confirmation.
  EXPECT_TRUE(player.Reads("diamonds!"));

  CurrencyExtensions::SetCurrency(metaContext(), "diamond", 12);
  player.Wait(0.1);
  player.Tap("Buy");
  player.Until("Decline");
  player.Tap("Decline");
  player.Wait(0.5);
  EXPECT_EQ(Balance("diamond"), 12);

  player.Tap("Buy");
  player.Until("Confirm");
  // Fetched before the tap, because the popup starts to close with it and can then no longer be
  // reached through its button.
  const auto popup = player.Find("Confirm").at(0).object->GetComponentInParents<ShopConfirmationPopup>();
  player.Tap("Confirm");
  popup->Purchase();  // A second tap, while it closes.
  player.Wait(0.5);
  // 12 - 5 = 7, so the second call charged nothing.
  EXPECT_EQ(Balance("diamond"), 7);
  EXPECT_EQ(Balance("star"), 7);
  EXPECT_FALSE(player.Sees("Category")) << "its only product is sold out";
}

TEST_F(ShopTest, AShopThatIsShownAgainWithinAFrameStillFollowsItsProducts) {
  AddProduct("stars",
             R"({"TimedShopProductConfig": {"duration": 8}, "Prefab": {"path": "Prefabs/UI/Shop/OfferCard"}})");
  SellOnly("stars");
  StartWith(0, 0);
  OpenShop();
  const Ref<ShopViewModel> shop = player.Find("ShopPopup/Window").at(0).object->GetComponentInChildren<ShopViewModel>();
  // Both calls happen in the same frame, with no update in between to tidy up after the first
  // view.
  shop->Destroy();
  shop->Initialize({});

  // Of the 8 seconds, the card has to count down to 3 and then vanish by itself; a shop that lost
  // track of its products would do neither.
  EXPECT_TRUE(player.WaitUntil([&] { return player.Reads("03"); }));
  EXPECT_TRUE(player.WaitUntil([&] { return !player.Sees("OfferCard"); }));
}

TEST_F(ShopTest, ThePopupScrollsToTheCategoryThatWasAskedFor) {
  StartWith(0, 0);
  OpenShop("shop_category_energys");
  EXPECT_TRUE(player.Reads("ENERGY"));
  // Other categories still exist but are scrolled out of view.
  EXPECT_FALSE(player.Reads("SPECIALS"));

  UIViews::Popup::Shop.Hide();
  player.Wait(0.5);
  OpenShop();
  EXPECT_TRUE(player.Reads("SPECIALS"));
  // Both openings are counted, with a category and without.
  EXPECT_EQ(metaContext().playerMetrics().data.shopOpenIndex, 2);
}

TEST_F(ShopTest, PackArrowsHideAtTheEndsAndWaitForTheMove) {
  Start();
  SceneObject& packs = ObjectTemplate::Define("Packs", R"({
    "ShopPackNavigation": {"listController": "Row", "leftButton": "Left", "rightButton": "Right"},
    "children": [{"name": "Row", "UIRect": {}, "ListController": {}}, {"name": "Left"}, {"name": "Right"}]})")
                           .Instantiate();
  const ObjectTemplate pack = ObjectTemplate::Define("Pack", R"({"UIRect": {}})");
  const Ref<ListController> row = packs.GetComponentInChildren<ListController>();
  // The packs stand 500 apart, so bringing the next one into place moves the row by -500.
  for (float x : {0, 500, 1000}) row->AddElementWithResource(pack).Rectangle()->SetAnchoredPosition({x, 0});
  player.RunFrames(2);
  EXPECT_FALSE(packs.Find("Left")->IsActive());

  for (float x : {-500, -1000}) {
    EXPECT_TRUE(packs.Find("Right")->IsActive());
    packs.GetComponent<ShopPackNavigation>()->MoveRight();
    // The second call comes while the row is still moving and must be ignored; otherwise the first
    // round would already end at -1000.
    packs.GetComponent<ShopPackNavigation>()->MoveRight();
    player.Wait(0.6);
    EXPECT_EQ(UIRect::Of(row->Object()).AnchoredPosition().x, x);
  }
  EXPECT_TRUE(packs.Find("Left")->IsActive());
  EXPECT_FALSE(packs.Find("Right")->IsActive());
}

TEST_F(ShopTest, ABadScheduleFailsTheLoadAndNamesItsProduct) {
  Start();
  // The schedule has six fields where the daily one used above has five. It is rejected while
  // loading, not when the product is first offered.
  EXPECT_THAT(
      [] { ConfigManager::LoadJsonData(R"({"hourly": {"TimedShopProductConfig": {"refreshCron": "0 0 * * * *"}}})"); },
      testing::ThrowsMessage<std::exception>(testing::HasSubstr("\"hourly\"")));
}

}  // namespace
