/*
 * Runs reward scripts and checks both what they record and what they grant. The calls of a script
 * share one FunctionData, from which RewardHelper builds the list of rewards; a sandbox run fills
 * that list without touching the player's data. The fixture's items, tokens and chest have
 * rarities and weights chosen so that random draws have a known result. Tests compare the recorded
 * rows, in order, with balances and entities in the meta context.
 */
#include "core/config/config_manager.h"
#include "ecs/config.h"
#include "ecs/meta.h"
#include "framework/script/function_data.h"
#include "framework/script/zarn_script.h"
#include "meta/rewards/reward_extensions.h"
#include "support/game/game_test.h"
#include "support/host/outbox_reader.h"

using testing::ElementsAre;

namespace {

using Rows = std::vector<std::pair<std::string, double>>;

// Keeps the order of allRewards and any repeated ids, so a comparison also notices rows that were
// moved, merged or split.
Rows RowsOf(const RewardsData& rewards) {
  Rows rows;
  for (const auto& [id, reward] : rewards.allRewards) rows.emplace_back(id, reward->amount);
  return rows;
}

class RewardTest : public GameTest {
 protected:
  // In each slot of the crate one call has weight 0, so the draw is certain: 7 gold from the
  // first, pebbles from the second. There is no Epic or Legendary item, which the fallback tests
  // rely on, and geode is the one item with a bonus price.
  RewardTest() {
    PatchConfig(R"json({
      "gold": {"CurrencyConfig": {"initialAmount": 0}},
      "pebble": {"ItemConfig": {"requiredPieces": [5], "upgradePrices": [5]},
                 "ItemRarityConfig": {"value": "Common", "startLevel": 1}, "Info": {"name": "Pebble"}},
      "geode": {"ItemConfig": {"requiredPieces": [5], "upgradePrices": [5]},
                "ItemRarityConfig": {"value": "Rare", "startLevel": 1}, "BonusRewardConfig": {"price": 9},
                "Info": {"name": "Geode"}},
      "token_a": {"StatTokenConfig": {"statId": "stat_health", "statValue": 2}, "ItemRarityConfig": {"value": "Common"},
                  "Info": {"name": "Token A"}},
      "token_b": {"StatTokenConfig": {"statId": "stat_health", "statValue": 3}, "ItemRarityConfig": {"value": "Epic"},
                  "Info": {"name": "Token B"}},
      "crate": {"Info": {"name": "Crate"}, "ChestConfig": {"rewardPool": [
        {"rewardScripts": "#Empty() #AddCurrency(\"currency\": \"gold\", \"amount\": 7)", "weights": "0, 1"},
        {"rewardScripts": "#AddItem(\"item\": \"pebble\", \"amount\": 2.9) #Empty()", "weights": "1, 0"}
      ]}}
    })json");
  }

  static FunctionData RunScript(std::string_view script, bool isSandbox = false) {
    // One record is passed to all calls in turn, so later calls add to what earlier ones left
    // there. It is returned for the caller to turn into rewards.
    FunctionData run{.isSandbox = isSandbox, .source = "shop"};
    for (const ScriptFunction& call : ZarnScript::ParseFunctions(script)) call->Execute(&run);
    return run;
  }

  // For calls that return a value and need no record: they run with a null FunctionData, and the
  // value comes back as text.
  static std::string ResultOf(std::string_view call) {
    return ZarnScript::ParseFunction(call)->Execute(nullptr).ToText();
  }
};

TEST_F(RewardTest, APreviewRecordsWhatTheRealRunGrants) {
  Start();
  const char* script = R"(#AddItem("item": "pebble", "amount": 3) #AddStatToken("statToken": "token_b", "amount": 5)
      #AddCurrency("currency": "gold", "amount": 100) #AddCurrency("currency": "gold", "amount": 20))";
  // The two gold calls add up to one row of 120, and a token counts once whatever amount is asked
  // for. The rows are grouped as currency, token, item and do not follow the script.
  const Rows expected{{"gold", 120}, {"token_b", 1}, {"pebble", 3}};

  FunctionData preview = RunScript(script, true);
  EXPECT_EQ(RowsOf(*RewardHelper::GetRewardData(&preview)), expected);
  EXPECT_EQ(Meta("gold").currency().amount, 0);
  // An item has no entity until it is first granted, so the lookup must still fail after a
  // preview.
  EXPECT_THROW(Meta("pebble"), std::exception);

  FunctionData grant = RunScript(script);
  EXPECT_EQ(RowsOf(*RewardHelper::GetRewardData(&grant)), expected);
  EXPECT_EQ(Meta("gold").currency().amount, 120);
  EXPECT_EQ(Meta("pebble").piece().value, 3);
  // token_b adds its statValue of 3 once; the amount of 5 in the script would otherwise have made
  // it 15.
  EXPECT_EQ(metaContext().heroStatsEntity()->permanentUnitStats().dict->at("stat_health"), 3);
  EXPECT_EQ(RewardHelper::GetRewardJson(grant), R"({"gold":120.0,"token_b":1.0,"pebble":3.0})");
}

TEST_F(RewardTest, MergedRunsKeepTheirOwnRows) {
  Start();
  FunctionData first = RunScript(R"(#AddCurrency("currency": "gold", "amount": 10))");
  FunctionData second = RunScript(R"(#AddCurrency("currency": "gold", "amount": 5))");
  // The second argument is the list to continue, so the rows of the first run come before those of
  // the second.
  const auto merged = RewardHelper::GetRewardData(&second, RewardHelper::GetRewardData(&first));

  // Within one run the same currency is summed into a row, but across runs the rows stay apart.
  // The totals still cover both: 10 + 5 = 15.
  EXPECT_EQ(RowsOf(*merged), (Rows{{"gold", 10}, {"gold", 5}}));
  EXPECT_EQ(merged->currencies.at("gold")->amount, 15);
  EXPECT_EQ(merged->totalDict.at("gold"), 15);
}

TEST_F(RewardTest, ARepeatedTokenChoiceIsOfferedOnceAndGivesWayToThePick) {
  Start();
  const std::string choice = R"(#AddSelectableStatToken("stat": "stat_health", "rarity": "Epic"))";
  FunctionData run = RunScript(choice + choice + R"(#AddCurrency("currency": "gold", "amount": 4))");
  const auto rewards = RewardHelper::GetRewardData(&run);
  EXPECT_EQ(RowsOf(*rewards), (Rows{{"gold", 4}, {"stat_health:Epic", 1}}));

  // The choice is the last row, after the gold. It is taken out first and the token picked for it
  // added afterwards, so the list never ends up with both.
  RewardHelper::ResetSelectableStatRewards(*rewards, *rewards->allRewards.back().second);
  RewardHelper::AddStatTokenReward(*rewards, "token_b", 1);
  EXPECT_EQ(RowsOf(*rewards), (Rows{{"gold", 4}, {"token_b", 1}}));
  // Rarity names are case-sensitive, and an unknown one is an error instead of a silent default.
  EXPECT_THROW(RunScript(R"(#AddSelectableStatToken("stat": "stat_health", "rarity": "epic"))"), std::invalid_argument);
}

TEST_F(RewardTest, AChestGivesOneDrawASlotAndShowsNothingInAPreview) {
  Start();
  FunctionData preview = RunScript(R"(#OpenChest("chestId": "crate"))", true);
  EXPECT_FALSE(RewardHelper::GetRewardData(&preview)->HasAnyReward());

  FunctionData run = RunScript(R"(#OpenChest("chestId": "crate"))");
  const auto rewards = RewardHelper::GetRewardData(&run);
  RunFrames(2);
  // The amount 2.9 is cut down to 2 whole pebbles, not rounded to 3.
  EXPECT_EQ(RowsOf(*rewards), (Rows{{"gold", 7}, {"pebble", 2}}));
  EXPECT_EQ(rewards->chestId, "crate");
  // One event in all, although the chest was opened twice: the preview reports nothing.
  EXPECT_EQ(SentEvents("chest_open").size(), 1u);

  // A slot without a weight for each call fails the load, before anyone pays for the chest.
  for (const char* slot : {R"json({"rewardScripts": "#Empty() #Empty()", "weights": "1"})json",
                           R"json({"rewardScripts": "#Empty()"})json"}) {
    // Doubled braces are literal ones for fmt; the single pair in the middle takes the slot.
    const std::string box = fmt::format(R"({{"box": {{"ChestConfig": {{"rewardPool": [{}]}}}}}})", slot);
    // The message has to carry the config's id in quotes, so that a broken entry can be found
    // among many.
    EXPECT_THAT([&box] { ConfigManager::LoadJsonData(box); },
                testing::ThrowsMessage<std::exception>(testing::HasSubstr("\"box\"")))
        << slot;
  }

  // A slot without calls loads with none; opening its chest then fails before anything is granted.
  ConfigManager::LoadJsonData(R"json({"half": {"ChestConfig": {"rewardPool": [
      {"rewardScripts": "#AddCurrency(\"currency\": \"gold\", \"amount\": 5)", "weights": "1"}, {"weights": "1"}]}}})json");
  EXPECT_TRUE(ConfigManager::GetConfig("half")->chestConfig().rewardPool.at(1).rewardFunctions.empty());
  EXPECT_THROW(RunScript(R"(#OpenChest("chestId": "half"))"), std::exception);
  // The 7 come from the crate. A total of 12 would mean that the first slot had paid before the
  // second one failed.
  EXPECT_EQ(Meta("gold").currency().amount, 7);
}

TEST_F(RewardTest, DrawsFallBackOnWhatThereIs) {
  Start();
  // With no item to draw from, the result is an empty text and not an error.
  EXPECT_EQ(ResultOf(R"(#GetRandomItem("rarity": "Epic"))"), "");
  RunScript(R"(#AddItem("item": "pebble", "amount": 1))");
  // The item must be added first, since its entity does not exist before that.
  Meta("pebble").SetDiscovered(true);
  // Nothing Legendary exists, so the draw falls to the Common pebble, the one item owned.
  EXPECT_EQ(ResultOf(R"(#GetRandomItem("rarity": "Legendary"))"), "pebble");
  RunScript(R"(#AddItem("item": "geode", "amount": 1))");
  Meta("geode").SetDiscovered(true);

  std::set<std::string> values;
  // Repeated because the draws are random: the Rare geode must win over the Common pebble each
  // time, and 50 draws make it practically certain that 1, 2 and 3 all turn up. Both bounds of
  // RandomValue are included.
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(ResultOf(R"(#GetRandomItem("rarity": "Epic"))"), "geode");
    values.insert(ResultOf(R"(#RandomValue("value1": 1, "value2": 3))"));
  }
  EXPECT_THAT(values, ElementsAre("1", "2", "3"));
  EXPECT_EQ(ResultOf(R"(#GetRandomStatToken("rarity": "Epic"))"), "token_b");
  // Without a rarity the draw gives the Common token.
  EXPECT_EQ(ResultOf("#GetRandomStatToken()"), "token_a");
}

TEST_F(RewardTest, ABonusIsOfferedOnlyOfADiscoveredItem) {
  Start();
  // Returns the bonus and its price as a pair, by value, so it outlives the run it was taken from.
  // A null first member means that no bonus was offered.
  const auto offer = [](const char* call) {
    FunctionData run = RunScript(call);
    return RewardHelper::GetRewardData(&run)->bonusReward;
  };
  // Even a chance of 1 offers nothing while no item is discovered.
  EXPECT_EQ(offer(R"(#AddBonusReward("chance": 1))").first, nullptr);

  RunScript(R"(#AddItem("item": "geode", "amount": 1))");
  Meta("geode").SetDiscovered(true);
  EXPECT_EQ(offer(R"(#AddBonusReward("chance": 0))").first, nullptr);
  const auto [bonus, price] = offer(R"(#AddBonusReward("chance": 1))");
  ASSERT_NE(bonus, nullptr);
  EXPECT_EQ(bonus->id, "geode");
  // The amount is random, from 5 to 14 with both ends allowed, while the price is the fixed one
  // from geode's config.
  EXPECT_THAT(bonus->amount, testing::AllOf(testing::Ge(5), testing::Le(14)));
  EXPECT_EQ(price, 9);
}

}  // namespace
