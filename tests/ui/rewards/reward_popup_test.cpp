/*
 * Drives the reward popup with a simulated player and checks what it shows, which view-model
 * properties it announces and what ends up in the meta state. The fixture patches a small item
 * catalogue into the config and starts the game. A typical test then builds a RewardsData record,
 * shows it, and moves on by waiting for the prompt before it taps. The popup works on the same
 * record and meta entities that the tests hold, so results are read straight from them.
 */
#include "ui/rewards/reward_popup.h"

#include "base/text.h"
#include "core/config/config_manager.h"
#include "ecs/config.h"
#include "ecs/meta.h"
#include "framework/ui/flying_object_module.h"
#include "meta/items/item_extensions.h"
#include "support/game/game_test.h"
#include "support/host/player.h"
#include "ui/kit/flying_object_data.h"
#include "ui/kit/ui_helper.h"
#include "ui/rewards/bonus_reward_view_model.h"
#include "ui/rewards/reward_view_models.h"

namespace {

constexpr char kToken[] = "token_of_luck";

class RewardPopupTest : public GameTest {
 protected:
  RewardPopupTest() {
    // Patched ahead of Start(), so the game comes up with these items. The spade's requiredPieces
    // give the 5 in the "7/5" that the upgrade test expects at level 1.
    PatchConfig(R"({
      "crate": {"Info": {"name": "Crate", "image": "Shop#ChestClosed"}},
      "bare_crate": {"Info": {"name": "Crate", "image": ""}},
      "spade": {"Info": {"name": "Spade", "image": "Items#Drill"}, "ItemRarityConfig": {"value": "Rare", "startLevel": 1},
                "ItemConfig": {"requiredPieces": [1, 5, 9], "upgradePrices": [1, 2, 3]}},
      "token_of_luck": {"Info": {"name": "Token of Luck", "image": "StatIcons#Random"},
                        "ItemRarityConfig": {"value": "Epic"}, "StatTokenConfig": {"statId": "gold", "statValue": 3}}})");
    // Registers sixteen tokens, eight stats in two rarities. Rare with stat_health becomes
    // stat_token_rare_stat_health, worth 4. The choice tests rely on these ids, and on a rarity
    // having more than one stat to pick from.
    for (const auto& [rarity, value] : {std::pair{"Common", 1}, {"Rare", 4}}) {
      for (const char* stat : {"stat_health", "stat_mining_speed", "stat_move_speed", "stat_damage", "stat_fire_rate",
                               "stat_crit_chance", "stat_magazine", "stat_reload_speed"}) {
        // Doubled braces come out of fmt::format as single ones. The five plain pairs are filled
        // in order, with the rarity lower-cased in the id but unchanged in the config value.
        PatchConfig(
            fmt::format(R"({{"stat_token_{}_{}": {{"Info": {{"name": "Token"}}, "ItemRarityConfig": {{"value": "{}"}},
                                     "StatTokenConfig": {{"statId": "{}", "statValue": {}}}}}}})",
                        Text::ToLower(rarity), stat, rarity, stat, value));
      }
    }
    Start();
    player.Wait(1);
  }

  // Keeps the order of the rows and their duplicates, so two "gold" rows make two cards. An empty
  // list gives a record without rewards.
  static std::shared_ptr<RewardsData> Rewards(const std::vector<std::pair<std::string, double>>& rows) {
    const auto record = std::make_shared<RewardsData>();
    for (const auto& [id, amount] : rows) {
      record->allRewards.emplace_back(id, std::make_shared<RewardData>(RewardData{.id = id, .amount = amount}));
    }
    return record;
  }

  // Asks for the summary every time, yet a record with a single reward closes right after its
  // card.
  void Show(const std::shared_ptr<RewardsData>& record) {
    UIHelper::ShowRewardPopup(record, /*showSummary=*/true);
    player.RunFrames();
  }

  // Taps through two cards to a summary that offers this bonus.
  void ShowOffer(const std::string& id, double amount, double price) {
    // Two rows are the fewest that reach a summary, where the offer appears.
    const auto record = Rewards({{"gold", 1}, {"gold", 2}});
    // A positive price is paid in diamonds; the free bonus test passes -1 and gets a "FREE"
    // button.
    record->bonusReward = {std::make_shared<RewardData>(RewardData{.id = id, .amount = amount}), price};
    Show(record);
    Continue();
    Continue();
    player.Wait(1);
  }

  // Waits for the prompt first, because the popup ignores taps that come before it.
  void Continue() {
    player.Until("Prompt");
    player.Tap(Vector2{20, 400});
  }

  bool Closes() {
    return player.WaitUntil([this] { return !IsOpen("reward_popup"); }, 0.5);
  }

  static bool IsOpen(const std::string& id) {
    return UIManager::GetModule<UIControlModule>()->popupLayer->IsActive(id);
  }
  static double Diamonds() { return Meta("diamond").currency().amount; }
  // Adds up the points of all stats, so a test can tell that a token was granted without knowing
  // its stat. Gives 0 while the hero has no permanent stats yet.
  static int TokenPoints() {
    const MetaEntity& hero = *metaContext().heroStatsEntity();
    int points = 0;
    if (hero.hasPermanentUnitStats()) {
      for (const auto& [stat, count] : *hero.permanentUnitStats().dict) points += count;
    }
    return points;
  }

  // Constructed after the GameTest base and before the constructor body, which already waits on
  // it.
  Player player;
};

TEST_F(RewardPopupTest, GoesFromTheChestThroughTheCardsToTheSummaryAndIgnoresEarlyTaps) {
  const auto record = Rewards({{"gold", 1500}, {"diamond", 7}});
  record->chestId = "crate";
  Show(record);
  player.Wait(0.25);
  // Comes too early to count: the next prompt must still be the chest's own.
  player.Tap(Vector2{20, 400});
  player.Until("Prompt");
  player.Expect("TAP TO OPEN!");

  Continue();
  player.Wait(1.2);
  // Too early again. Had it skipped the gold card, the next prompt would belong to the diamonds
  // and "+1.5k" would not be found.
  player.Tap(Vector2{20, 400});
  player.Until("Prompt");
  player.Expect("+1.5k");

  Continue();
  player.Until("Prompt");
  player.Expect("+7");

  Continue();
  player.Until("Prompt");
  EXPECT_EQ(player.Find("SummaryTile").size(), 2u);
  EXPECT_FALSE(player.Sees("BonusOffer"));
  Continue();
  EXPECT_TRUE(Closes());
}

TEST_F(RewardPopupTest, ALoneRewardNeedsOneTapAndAChestWithoutAPictureIsSkipped) {
  // A chest stage would need a tap of its own, so the single Continue() below would leave the
  // popup open and Closes() would fail. The last id has no config at all.
  for (const char* chest : {"", "bare_crate", "no_such_crate"}) {
    SCOPED_TRACE(chest);
    const auto record = Rewards({{"gold", 5}});
    record->chestId = chest;
    Show(record);
    Continue();
    EXPECT_TRUE(Closes());
  }
}

TEST_F(RewardPopupTest, TheBonusOfferIsWithdrawnOnceTheFirstCardIsUp) {
  // The popup can be found before it is shown, which lets the listener catch the very first
  // announcement.
  UIBase* popup = UIManager::GetModule<UIControlModule>()->popupLayer->Find("reward_popup");
  ASSERT_NE(popup, nullptr);
  std::vector<std::string> announced;
  const auto listener = popup->PropertyChanged.Add([&](AViewModel&, const PropertyChangedEventArgs& e) {
    if (e.propertyName == "NextRewardData" || e.propertyName == "HasBonusReward")
      announced.emplace_back(e.propertyName);
  });
  Show(Rewards({{"gold", 1}, {"gold", 2}}));
  // The listener writes to a local vector by reference, so it has to go before the test returns.
  popup->PropertyChanged.Remove(listener);

  // The first clears the card of an earlier showing.
  EXPECT_THAT(announced, testing::ElementsAre("NextRewardData", "NextRewardData", "HasBonusReward"));
}

// The state is told again once the card is up, and then once the card can be skipped.
TEST_F(RewardPopupTest, ACardAnnouncesItselfBetweenTwoShowingStates) {
  Show(Rewards({{"gold", 1}, {"gold", 2}}));
  player.Until("Prompt");
  auto* popup = dynamic_cast<RewardPopup*>(UIManager::GetModule<UIControlModule>()->popupLayer->Find("reward_popup"));
  ASSERT_NE(popup, nullptr);
  std::vector<std::string> announced;
  // Attached only after the first card's prompt, so the entries belong to the second card alone.
  const auto listener = popup->PropertyChanged.Add([&](AViewModel&, const PropertyChangedEventArgs& e) {
    if (e.propertyName == "rewardState") {
      // Reads the state inside the callback, so each entry holds the value at the moment of its
      // announcement.
      announced.push_back(fmt::format("rewardState={}", static_cast<int>(popup->State())));
    } else if (e.propertyName == "RemainingRewardCount" || e.propertyName == "NextRewardData") {
      announced.emplace_back(e.propertyName);
    }
  });
  Continue();
  player.Until("Prompt");
  popup->PropertyChanged.Remove(listener);

  EXPECT_THAT(announced, testing::ElementsAre("rewardState=3", "RemainingRewardCount", "NextRewardData",
                                              "rewardState=3", "rewardState=4"));
}

// An idle queue puts the popup up while the record is being shown; the metrics keep it only afterwards.
TEST_F(RewardPopupTest, TheShownRecordIsKeptOnceItsPopupsAreQueued) {
  UIBase* popup = UIManager::GetModule<UIControlModule>()->popupLayer->Find("reward_popup");
  ASSERT_NE(popup, nullptr);
  // A reference, so that it follows the metrics when the record in them is replaced.
  std::shared_ptr<RewardsData>& kept = metaContext().playerMetrics().data.currentRewardsData;
  // Puts an older record into the metrics and keeps the same pointer for the comparison below,
  // which goes by identity and not by content.
  const auto earlier = kept = Rewards({{"gold", 9}});
  std::vector<std::shared_ptr<RewardsData>> keptWhenShown;
  const auto listener = popup->PropertyChanged.Add([&](AViewModel&, const PropertyChangedEventArgs& e) {
    if (e.propertyName == "RewardsData") keptWhenShown.push_back(kept);
  });
  const auto record = Rewards({{"gold", 1}});
  // Called directly instead of through Show(), so no frames run and the checks cover only what
  // happens within the call.
  UIHelper::ShowRewardPopup(record, /*showSummary=*/true);
  popup->PropertyChanged.Remove(listener);

  EXPECT_THAT(keptWhenShown, testing::ElementsAre(earlier));
  EXPECT_EQ(kept, record);
}

TEST_F(RewardPopupTest, WithNothingToShowItClosesByItself) {
  // Opens the view without UIHelper. No tap follows, so the popup has to end on its own.
  UIViews::Popup::Reward.Show([](RewardPopupProperties& popup) { popup.RewardsData = Rewards({}); });
  EXPECT_TRUE(Closes());
}

TEST_F(RewardPopupTest, ACurrencyCardSharesItsAmountAmongIconsAndCountsUpToTheBalance) {
  const std::string iconAsset = "Prefabs/UI/FlyingObjects/Gold";
  FlyingObjectModule& flights = *UIManager::GetModule<FlyingObjectModule>();
  // The popup presents gold that the balance already contains: for 30 gold it starts at 777 - 30 =
  // 747 and counts up to 777.
  Meta("gold").ReplaceCurrency(777);

  // 30 gold flies as 12 icons of 2.5 each, 5 gold as 5 icons of 1 each.
  for (const auto& [amount, icons] : {std::pair{30, 12u}, {5, 5u}}) {
    Show(Rewards({{"gold", amount}}));
    // The checks need the moment when the icons are in the air and the counter has not moved yet.
    player.Wait(0.65);
    player.Expect(std::to_string(777 - amount));
    const auto& underWay = Require(flights.GetFlyingObjectsWithId(iconAsset));
    ASSERT_EQ(underWay.size(), icons);
    EXPECT_FLOAT_EQ(dynamic_cast<CurrencyFlyingObjectData&>(*underWay.front()).currencyAmount * icons, amount);

    player.Wait(2);
    EXPECT_EQ(player.Find("Balance").at(0).text, "777");
    Continue();
    EXPECT_TRUE(Closes());
  }
}

TEST_F(RewardPopupTest, AnItemIsNewOnceAndThenCountsUpToItsUpgrade) {
  // Creates the spade's meta entity, whose components are then set by hand.
  ItemExtensions::AddItem(metaContext(), "spade", 1);
  player.Wait(0.2);
  Meta("spade").ReplaceLevel(1);
  // The 7 pieces already include both rewards. Without the last 3 there were 4, below the 5
  // needed, so "Ready" may appear only while the second card counts up.
  Meta("spade").ReplacePiece(7);
  Meta("spade").SetRecentlyUnlocked(true);
  Show(Rewards({{"spade", 3}, {"spade", 3}}));
  player.Until("Prompt");
  player.Expect("NEW!");

  Continue();
  player.Wait(0.52);
  EXPECT_FALSE(player.Reads("NEW!"));
  EXPECT_FALSE(player.Sees("Ready"));
  player.Wait(1);
  player.Expect("7/5");
  EXPECT_TRUE(player.Sees("Ready"));
}

TEST_F(RewardPopupTest, EachChoiceWaitsForItsRevealAndGrantsOneTokenThatTheSummaryLists) {
  // An id of the form stat:Rarity is no item but a choice between two tokens of that rarity.
  const auto record = Rewards({{"stat_health:Rare", 1}, {"stat_health:Common", 1}});
  Show(record);
  for (const char* option : {"First", "Second"}) {
    const int before = TokenPoints();
    player.Wait(0.7);
    // Falls before the prompt, while the options are still being revealed, and must pick nothing.
    player.Tap(Vector2{140, 480});
    EXPECT_EQ(TokenPoints(), before);

    player.Until("Prompt");
    player.Expect("SELECT TO CONTINUE");
    // The tap before the choice and the one after it must both grant nothing, since the total may
    // rise by one token only.
    player.Tap(Vector2{270, 20});
    player.Tap(option);
    player.Tap(Vector2{140, 480});
    // After a choice the token picked is the last entry of the record: worth 4 for the Rare row,
    // then 1 for the Common one.
    const auto& token = ConfigManager::GetConfig(record->allRewards.back().first)->statTokenConfig();
    EXPECT_EQ(TokenPoints(), before + token.statValue);
  }

  player.Until("Prompt");
  EXPECT_EQ(player.Find("SummaryTile").size(), 2u);
  ASSERT_EQ(record->allRewards.size(), 2u);
  EXPECT_EQ(record->allRewards[0].first, "stat_token_rare_stat_health");
  // "First" is the stat that the row names. "Second" is some other stat of the same rarity, so
  // only its prefix can be foretold.
  EXPECT_THAT(record->allRewards[1].first,
              testing::AllOf(testing::StartsWith("stat_token_common_"), testing::Ne("stat_token_common_stat_health")));
}

TEST_F(RewardPopupTest, ABrokenChoiceGrantsNothingAndDoesNotTrapThePlayer) {
  // The rarity is spelled "Rare" in the config, so the lower-case form finds no token to offer.
  Show(Rewards({{"stat_health:rare", 1}}));
  player.Until("Prompt");
  player.Tap("First");
  EXPECT_TRUE(Closes());
  EXPECT_EQ(TokenPoints(), 0);
}

TEST_F(RewardPopupTest, AFreeBonusIsGrantedOnceAnOfferAndItsTokenIsPresentedAfterwards) {
  // The token is worth 3, so one grant per showing makes 3 and then 6.
  for (const int expected : {3, 6}) {
    ShowOffer(kToken, 1, -1);
    const Ref<BonusRewardViewModel> offer =
        player.Find("BonusOffer").at(0).object->GetComponent<BonusRewardViewModel>();
    player.Tap("FREE");
    // A second click, sent straight to the view model, must not grant the token again.
    offer->OnRewardedClick();
    EXPECT_EQ(TokenPoints(), expected);
    // The token's own popup waits until the player has left the summary.
    EXPECT_FALSE(IsOpen("level_up_popup"));

    Continue();
    player.Until("LevelUpPopup");
    player.Wait(1);
    player.Expect("Token of Luck");
    player.Tap("GREAT!");
    player.Wait(1);
    EXPECT_FALSE(IsOpen("level_up_popup"));
  }
}

TEST_F(RewardPopupTest, APaidBonusCostsItsPriceAndGetsACardOfItsOwn) {
  Meta("diamond").ReplaceCurrency(60);
  ShowOffer("spade", 6, 50);
  player.Tap("BonusOffer/Buttons/Buy");
  EXPECT_EQ(Diamonds(), 10);
  // The pieces arrive with the purchase; the card that follows only presents them.
  EXPECT_EQ(Meta("spade").piece().value, 6);

  player.Until("Prompt");
  player.Expect("Spade");
  Continue();
  EXPECT_TRUE(Closes());
  player.Until("CurrencyPanel/Content/Bar/Gold");
}

TEST_F(RewardPopupTest, ABonusThatIsTooDearLeadsToTheShop) {
  Meta("diamond").ReplaceCurrency(30);
  ShowOffer("spade", 6, 50);
  player.Tap("BonusOffer/Buttons/Buy");
  EXPECT_EQ(Diamonds(), 30);
  EXPECT_TRUE(IsOpen("shop_popup"));
}

TEST_F(RewardPopupTest, ABonusThatCannotBeGrantedCostsNothing) {
  Meta("diamond").ReplaceCurrency(60);
  // Gold cannot be granted as a bonus, so the price of 50 must stay untouched and the summary must
  // remain.
  ShowOffer("gold", 6, 50);
  player.Tap("BonusOffer/Buttons/Buy");
  EXPECT_EQ(Diamonds(), 60);
  EXPECT_TRUE(player.Sees("SummaryTile"));
}

TEST_F(RewardPopupTest, AStatRowCountsToItsNewValue) {
  StatRewardViewModel& row =
      *Spawn(R"({"include": "Prefabs/UI/Rewards/StatReward"})").GetComponent<StatRewardViewModel>();
  row.Initialize(std::pair<std::string, int>{"gold", 10});
  row.SetValue(110, /*isAnimated=*/true);
  // Part of the way through the count, the value must lie strictly between 10 and 110; 0.4 seconds
  // after the start it must have arrived.
  RunSeconds(0.1);
  EXPECT_THAT(row.GetValue(), testing::AllOf(testing::Gt(10), testing::Lt(110)));
  RunSeconds(0.3);
  EXPECT_EQ(row.GetValue(), 110);
}

}  // namespace
