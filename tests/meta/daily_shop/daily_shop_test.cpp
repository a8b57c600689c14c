/*
 * Follows the offers of the daily shop from request to payment, popup, save and renewal. The tests
 * create the offers themselves as meta entities, so the stock is known. A purchase is a flag on
 * the offer, handled while the player waits; it ends with the offer marked as purchased, or with
 * the request dropped and nothing paid. The last test goes through the view models of the screen
 * and its confirmation popup instead of setting the flag itself.
 */
#include "ecs/meta.h"
#include "ecs/records/rewards.h"
#include "framework/ui/ui_control_module.h"
#include "framework/ui/ui_layers.h"
#include "host/scene/scene_object.h"
#include "host/widgets/label.h"
#include "meta/daily_shop/daily_shop_extensions.h"
#include "meta/daily_shop/daily_shop_view_models.h"
#include "support/game/game_test.h"
#include "support/host/player.h"
#include "ui/kit/ui_helper.h"
#include "ui/popups/shop_popups.h"
#include "ui/rewards/reward_popup.h"

namespace {

// Stars sell at 2 diamonds each; the daily shop's own product renews the stock every midnight.
class DailyShopTest : public GameTest {
 protected:
  DailyShopTest() {
    // The product statless has a price but nothing to grant, so it can be refused for a reason
    // other than money.
    PatchConfig(R"x({
      "star": {"ShopCostConfig": {"currencyId": "diamond", "currencyAmount": 2}},
      "statless": {"ShopCostConfig": {"currencyId": "diamond", "currencyAmount": 1}, "Info": {"name": "Nothing"}},
      "pl_shop_daily": {"ShopProductConfig": {"purchaseAmount": -1, "content": ""},
                        "TimedShopProductConfig": {"refreshCron": "0 0 * * *"}}})x");
  }

  void StartWith(double diamonds) {
    Start();
    // Sets the balance outright, so the prices below can be checked against an exact sum.
    Meta("diamond").ReplaceCurrency(diamonds);
    player.Wait(0.1);
  }
  // The reference is good while the entity lives. A test that lets a renewal clear the stock holds
  // a MetaEntityRef instead, which turns false once the entity is gone.
  static MetaEntity& Offer(const std::string& id, double amount) {
    MetaEntity& offer = metaContext().CreateEntity();
    offer.AddDailyShopProduct(id, amount);
    return offer;
  }
  void Buy(MetaEntity& offer) {
    offer.SetPurchaseDailyShopProduct(true);
    player.Wait(0.1);
  }
  static bool IsOpen(const std::string& id) {
    return UIManager::GetModule<UIControlModule>()->popupLayer->IsActive(id);
  }
  static double Amount(const std::string& id) { return Meta(id).currency().amount; }

  Player player;
};

TEST_F(DailyShopTest, AnOfferIsBoughtOnceAndItsPopupShowsWhatItGave) {
  StartWith(600);
  MetaEntity& stars = Offer("star", 250);
  // 250 stars at 2 diamonds each cost 500, which leaves 100 of the 600.
  EXPECT_EQ(DailyShopExtensions::GetProductCost(stars), (std::pair<std::string, double>("diamond", 500)));
  const double before = Amount("star");

  Buy(stars);
  EXPECT_EQ(Amount("diamond"), 100);
  EXPECT_EQ(Amount("star") - before, 250);
  EXPECT_TRUE(stars.isDailyShopProductPurchased());
  ASSERT_TRUE(IsOpen("reward_popup"));
  const auto popup = player.Find("RewardPopup").at(0).object->GetComponent<RewardPopup>();
  const RewardsData& shown = *popup->Properties().RewardsData;
  ASSERT_EQ(shown.GetRewardsList().size(), 1u);
  EXPECT_EQ(shown.GetRewardsList()[0]->id, "star");
  EXPECT_EQ(shown.GetRewardsList()[0]->amount, 250);
  UIManager::GetModule<UIControlModule>()->HideAllPopups();

  // Enough for another 500, so the purchased mark alone can stop the second sale.
  Meta("diamond").ReplaceCurrency(1000);
  Buy(stars);
  EXPECT_EQ(Amount("diamond"), 1000) << "bought already";
  EXPECT_TRUE(stars.isPurchaseDailyShopProduct()) << "the second request is left standing";

  Restart();
  // Looks the offer up again, since the entities have been loaded anew.
  const MetaEntities kept = metaContext().GetEntities(MetaMatcher::DailyShopProduct);
  ASSERT_EQ(kept.size(), 1u) << "the stock is saved";
  EXPECT_TRUE(kept[0].isDailyShopProductPurchased());
  EXPECT_FALSE(kept[0].isPurchaseDailyShopProduct()) << "requests are not";
}

TEST_F(DailyShopTest, WhatCannotBePaidOrGrantedIsRefusedBeforePayment) {
  // The stars cost 500, far above the 10 held. The hollow offer costs 3 and could be paid, so its
  // refusal comes from having nothing to grant.
  StartWith(10);
  MetaEntity& dear = Offer("star", 250);
  MetaEntity& hollow = Offer("statless", 3);
  MetaEntity& unpriced = Offer("gold", 1);
  Buy(dear);
  Buy(hollow);
  EXPECT_EQ(Amount("diamond"), 10);
  for (const MetaEntity* offer : {&dear, &hollow}) {
    EXPECT_FALSE(offer->isDailyShopProductPurchased());
    // Here the request is cleared, unlike a repeated request on an offer already bought, which
    // stays set.
    EXPECT_FALSE(offer->isPurchaseDailyShopProduct());
  }
  EXPECT_FALSE(IsOpen("reward_popup"));

  Meta("gold").ReplaceCurrency(10);
  // An offer without a price is logged but still sold: 10 - 1 + 1 is 10 again, so the purchased
  // flag is what shows that the sale took place.
  Buy(unpriced);
  EXPECT_TRUE(WasLogged("gold doesnt have cost definition."));
  EXPECT_EQ(Amount("gold"), 10) << "it costs the one gold that it gives";
  EXPECT_TRUE(unpriced.isDailyShopProductPurchased());
}

TEST_F(DailyShopTest, TheScreenListsTheStockUntilARenewalClearsIt) {
  WriteAsset("OfferCard.json", R"({"DailyShopProductViewModel": {"initializationMode": "None"}, "Label": {},
      "UITextBinder": {"bindProperties": ["Cost"], "format": "{0}"},
      "children": [{"name": "Sold"}],
      "UIStateBinder": {"stateBindingProperty": "IsPurchased", "states": [{"stateId": true, "objects": ["Sold"]}]}})");
  StartWith(100);
  // Held as a MetaEntityRef because the test checks later that the entity is gone.
  const MetaEntityRef stars = Offer("star", 20);
  Offer("star", 30);
  SceneObject& shop = Spawn(R"({"DailyShopViewModel": {}, "ListController": {"templates": ["OfferCard"]},
      "UIListBinder": {"listBindingProperty": "Products", "listController": "."}})");
  player.Wait(0.1);
  ASSERT_EQ(shop.Children().size(), 2u);
  SceneObject& card = *shop.Children()[0];
  // 20 stars at 2 diamonds each.
  EXPECT_EQ(card.GetComponent<Label>()->text, UIHelper::FormatCurrency("diamond", 40));
  EXPECT_FALSE(card.Find("Sold")->IsActive());

  card.GetComponent<DailyShopProductViewModel>()->Purchase();
  player.Wait(0.1);
  EXPECT_TRUE(card.Find("Sold")->IsActive());
  UIManager::GetModule<UIControlModule>()->HideAllPopups();
  player.Wait(0.5);

  // The first card took 40 of the 100 diamonds, and this offer of 30 stars costs exactly the 60
  // left. Money is therefore no reason for the purchase to fail later on.
  shop.Children()[1]->GetComponent<DailyShopProductViewModel>()->PurchaseWithConfirmation();
  player.Until("Confirm");
  const auto confirmation = player.Find("Confirm").at(0).object->GetComponentInParents<ShopConfirmationPopup>();
  // Raises the renewal flag by hand instead of waiting for midnight, while the confirmation is
  // still open.
  Meta("pl_shop_daily").SetShopProductRefreshCompleted(true);
  player.Wait(0.1);
  EXPECT_FALSE(stars) << "the renewal threw the stock away";
  // Counts the active children, as cells without an offer may stay in the list switched off.
  EXPECT_EQ(std::ranges::count_if(shop.Children(), &SceneObject::IsActive), 0)
      << "and there is nothing to draw a new one from";
  EXPECT_FALSE(Meta("pl_shop_daily").isShopProductRefreshCompleted());

  // Same product and amount as the offer under confirmation. A popup that looked its offer up by
  // product would buy this one by mistake.
  const MetaEntityRef later = Offer("star", 30);
  confirmation->Purchase();
  player.Wait(0.1);
  EXPECT_EQ(Amount("diamond"), 60) << "the offer confirmed is gone, whatever took its place";
  EXPECT_FALSE(later->isDailyShopProductPurchased());
}

}  // namespace
