/*
 * Covers items from granting and saving to upgrades, cards, lists and equipping. Most tests set up
 * a lantern with known prices and bonuses, change it through the item functions, and read the
 * result from its entity or from view models made by hand. The upgrade test taps through the real
 * popups instead. The last test needs no game at all and turns a figure by dragging.
 */
#include <nlohmann/json.hpp>

#include "base/json.h"
#include "ecs/meta.h"
#include "meta/currencies/currency_extensions.h"
#include "meta/items/character_rotation.h"
#include "meta/items/item_extensions.h"
#include "meta/items/item_view_models.h"
#include "support/game/game_test.h"
#include "support/host/player.h"
#include "ui/kit/ui_views.h"

namespace {

class ItemsTest : public GameTest {
 protected:
  void StartWithGold(double gold) {
    // The lists are read by level, and a lantern just granted stands at their second entry: its
    // next upgrade takes 100 gold and 10 pieces, and its damage factor is 1.125.
    PatchConfig(R"({"item_lantern": {
      "ItemConfig": {"requiredPieces": [0, 10, 20, 40], "upgradePrices": [0, 100, 200, 400],
                     "damageMultiplier": [1, 1.125, 1.375, 1.5], "attackSpeedMultiplier": 0.8, "critChance": 0.25},
      "ItemRarityConfig": {"value": "Common", "startLevel": 2}}})");
    Start();
    CurrencyExtensions::SetCurrency(metaContext(), "gold", gold);
  }
  static void Grant(const std::string& id, int pieces) { ItemExtensions::AddItem(metaContext(), id, pieces); }

  template <class ViewModel>
  static ViewModel& Make(const Value& arg = {}) {
    // The view model sits on a scene object of its own, so the reference outlives this call. It is
    // initialized by hand, with the entity that it shows as the argument where it needs one.
    auto& viewModel = SceneObject::Create("ViewModel").AddComponent<ViewModel>();
    viewModel.Initialize(arg);
    return viewModel;
  }
  static Value Read(const AViewModel& viewModel, std::string_view property) {
    // Reads a property by name through reflection, as text known at run time. Names such as
    // CurentDamage and EquppedItem must match the registered ones letter for letter.
    return viewModel.GetType().Find(Member::Kind::Property, property)->Get(viewModel.Address());
  }

  Player player;
};

TEST_F(ItemsTest, ItemsAreSavedLastAndOnlyWhenThereAreAny) {
  StartWithGold(0);
  Restart();
  // With no items the record has no such key at all, not an empty one.
  EXPECT_FALSE(ParseJson(*ReadRecord("meta_data")).contains("items"));

  Grant("item_lantern", 3);
  Grant("item_boots", 1);
  // No config exists for this id, so loading drops it and two of the three items remain.
  Grant("item_retired", 1);
  EXPECT_FALSE(metaContext().isEquipped());
  Grant("item_lantern", 2);
  Meta("item_lantern").ReplaceLevel(2);
  Meta("item_boots").SetLocked(true);
  Restart();

  const Json record = ParseJson(*ReadRecord("meta_data"));
  // Checks the place of the key in the record, not just its presence.
  EXPECT_EQ(std::prev(record.end()).key(), "items");
  EXPECT_EQ(metaContext().GetGroup(MetaMatcher::Item).count(), 2) << "the one without a config is dropped";
  // The grants of 3 and 2 pieces add up on one entity.
  EXPECT_EQ(Meta("item_lantern").piece().value, 5);
  EXPECT_EQ(Meta("item_lantern").level().value, 2);
  EXPECT_TRUE(Meta("item_lantern").isEquipped());
  EXPECT_TRUE(Meta("item_boots").isLocked());
}

TEST_F(ItemsTest, UpgradesTakeGoldAndPiecesUpToTheHighestLevel) {
  StartWithGold(250);
  // 31 pieces cover both upgrades, 10 and then 20, with one to spare.
  Grant("item_lantern", 31);
  UIViews::Popup::Items.Show();
  player.Wait(1);
  player.Tap("ItemTile");
  player.Wait(1);
  player.Tap("UpgradeItem");
  player.Wait(0.1);
  player.Expect("21/20 pieces");
  EXPECT_EQ(Meta("gold").currency().amount, 150);

  // 21 pieces are enough for the next step but 150 gold is short of 200, so the tap opens the shop
  // and takes nothing.
  player.Tap("UpgradeItem");
  player.Until("ShopList");
  EXPECT_EQ(Meta("gold").currency().amount, 150);
  UIViews::Popup::Shop.Hide();
  player.Wait(1);

  CurrencyExtensions::SetCurrency(metaContext(), "gold", 200);
  player.Tap("UpgradeItem");
  player.Wait(0.1);
  player.Expect("Level 3");
  // Two upgrades from the second entry reach the fourth and last, so the button is gone.
  EXPECT_FALSE(player.Sees("UpgradeItem"));
  EXPECT_EQ(Meta("gold").currency().amount, 0);
  EXPECT_EQ(Meta("item_lantern").piece().value, 1);
}

TEST_F(ItemsTest, ALevelBeyondAShortenedListIsTheHighest) {
  StartWithGold(0);
  Grant("item_lantern", 1000);
  // The lists have four entries, so this level points past their end, as a save can after a config
  // has been cut down. It must count as the highest level.
  Meta("item_lantern").ReplaceLevel(7);
  EXPECT_FALSE(ItemExtensions::CanUpgradeItem(&Meta("item_lantern")));
  EXPECT_TRUE(Read(Make<ItemViewModel>(MetaEntityRef(Meta("item_lantern"))), "IsMaxedOut").Get<bool>());
}

// A mod may leave an item without the lists that its levels read.
TEST_F(ItemsTest, AnItemWithoutItsPricesAndBonusesShowsNoneAndCannotBeUpgraded) {
  // The list of required pieces still has a further step, so the item is not maxed out. Gold and
  // pieces are plentiful, which leaves the absent price as the reason to refuse.
  PatchConfig(R"({"item_lantern": {"ItemConfig": {"requiredPieces": [0, 10, 20], "damageMultiplier": [],
                                                  "upgradePrices": []}}})");
  Start();
  CurrencyExtensions::SetCurrency(metaContext(), "gold", 1e6);
  Grant("item_lantern", 1000);
  const auto& card = Make<ItemViewModel>(MetaEntityRef(Meta("item_lantern")));
  EXPECT_EQ(Read(card, "CurentDamage").ToText(), "0%");
  EXPECT_FALSE(Read(card, "IsMaxedOut").Get<bool>());
  EXPECT_FALSE(Read(card, "CanAffordUpgrade").Get<bool>());
}

TEST_F(ItemsTest, ACardShowsWholePercentagesAndIsWhiteWhenCommon) {
  StartWithGold(0);
  Grant("item_lantern", 1);
  const auto& card = Make<ItemViewModel>(MetaEntityRef(Meta("item_lantern")));

  EXPECT_EQ(Read(card, "RarityColor").Get<Color>(), Color(1, 1, 1, 1));
  // Halves round to the even number: 12.5 shows as 12 and 37.5 as 38. The difference is taken
  // between the shown values, 38 - 12 = 26, so that the card adds up, though the factors differ by
  // 25. An attack speed factor of 0.8 reads as -20%.
  for (const auto& [property, text] : {std::pair("OldDamage", "0%"),
                                       {"CurentDamage", "12%"},
                                       {"NextDamage", "38%"},
                                       {"UpgradeDamageDifference", "+26%"},
                                       {"CritChance", "25%"},
                                       {"AttackSpeed", "-20%"}}) {
    EXPECT_EQ(Read(card, property).ToText(), text) << property;
  }
}

TEST_F(ItemsTest, ListsFollowUnlockingAndEquipping) {
  StartWithGold(0);
  Grant("item_lantern", 1);
  Grant("item_boots", 1);
  Meta("item_lantern").SetLocked(true);
  // These three are made once and kept through the changes below, so they have to refresh
  // themselves.
  const auto& list = Make<ItemsViewModel>();
  const auto& slot = Make<EquippedItemViewModel>();
  const auto& lantern = Make<ItemViewModel>(MetaEntityRef(Meta("item_lantern")));
  const auto firstId = [&] { return Read(list, "Items").Get<std::vector<MetaEntityRef>>().at(0)->uniqueId().id; };
  EXPECT_EQ(firstId(), "item_boots");

  // A further grant to the locked lantern brings it to the front of the list and equips it.
  Grant("item_lantern", 1);
  player.Wait(0.1);
  EXPECT_EQ(firstId(), "item_lantern");
  EXPECT_EQ(Read(lantern, "Level").Get<int>(), 2);
  EXPECT_TRUE(Read(lantern, "IsEquipped").Get<bool>());

  // Equipping the boots takes the lantern out of the slot, as one item is equipped at a time.
  Make<ItemViewModel>(MetaEntityRef(Meta("item_boots"))).EquipItem();
  player.Wait(0.1);
  EXPECT_FALSE(Read(lantern, "IsEquipped").Get<bool>());
  EXPECT_EQ(Read(slot, "EquppedItem").Get<MetaEntityRef>()->uniqueId().id, "item_boots");
}

TEST_F(HostTest, AFigureTurnsWithTheFingerAndSwingsBack) {
  Player player;
  SceneObject& figure = SceneObject::Create("Figure");
  figure.AddComponent<CharacterRotation>();
  player.Press({100, 100});
  // A drag of 240 to the right turns the figure by -20 degrees. The wait gives it time to arrive.
  player.MoveTo({340, 100});
  player.Wait(0.5);
  EXPECT_NEAR(figure.Angles().y, -20, 0.1);

  player.Release();
  // Once the finger is lifted the figure returns to 0 by itself.
  player.Wait(2);
  EXPECT_NEAR(figure.Angles().y, 0, 0.1);
}

}  // namespace
