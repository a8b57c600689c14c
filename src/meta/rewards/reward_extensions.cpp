/*
 * Turns what a script run recorded into the RewardsData that screens show. GetRewardData reads the
 * run's entries kind by kind, and AddReward keeps three views in step: a sum in the map of its
 * kind, a sum by id in totalDict, and a row in allRewards. Preview takes the same path with a
 * sandbox run. The bonus offer and the selectable stat token have merge rules of their own, and
 * GetBonusReward draws such an offer from the configs.
 */
#include "meta/rewards/reward_extensions.h"

#include "base/json.h"
#include "core/config/config_manager.h"
#include "core/constants.h"
#include "ecs/config.h"
#include "framework/script/function_data.h"
#include "framework/script/script_function.h"
#include "framework/utils/console_declarations.h"
#include "framework/utils/random_utils.h"
#include "ui/kit/ui_helper.h"

namespace {

// The row and the map's entry are separate objects, so that a sum never shows in a row.
void AddRow(RewardsData& rewards, RewardsData::RewardsById& kind, const std::string& id, double amount) {
  // A reference into the map, so a first use of the id stores the new object there. Amounts of 30
  // and then 20 for one id leave a sum of 50 and two rows, 30 and 20.
  std::shared_ptr<RewardData>& sum = kind[id];
  if (!sum) sum = std::make_shared<RewardData>(id);
  sum->amount += amount;
  rewards.allRewards.emplace_back(id, std::make_shared<RewardData>(id, amount));
}

// `kind` must be one of the maps of `rewards`. totalDict is keyed by id alone, so an id found
// under two kinds has one total.
void AddReward(RewardsData& rewards, RewardsData::RewardsById& kind, const std::string& id, double amount) {
  AddRow(rewards, kind, id, amount);
  rewards.totalDict[id] += amount;
}

// Amounts are added, so merging the same run twice into one record doubles them.
void MergeKind(FunctionData& run, const char* key, RewardsData& rewards, RewardsData::RewardsById& kind) {
  for (const auto& [id, amount] : run.GetReturnData<RewardAmounts>(key)) AddReward(rewards, kind, id, amount);
}

// Takes the first offer of the run. A run without offers leaves an earlier one in place, while a
// later run with one replaces it.
void MergeBonusReward(FunctionData& run, RewardsData& rewards) {
  const auto& offers = run.GetReturnData<BonusRewardPrices>(RewardKeys::kBonusReward);
  if (!offers.empty()) rewards.bonusReward = offers.front();
}

// The row is a placeholder for a token not yet chosen, so it enters totalDict and allRewards but
// none of the maps by kind.
void MergeSelectableStatToken(FunctionData& run, RewardsData& rewards) {
  const auto& tokens = run.GetReturnData<RewardAmounts>(RewardKeys::kSelectableStatToken);
  if (tokens.empty()) return;

  const auto& [key, amount] = tokens.front();
  // A key that is already in the total gets neither a second row nor a larger amount.
  if (rewards.totalDict.emplace(key, amount).second) {
    rewards.allRewards.emplace_back(key, std::make_shared<RewardData>(key, amount));
  }
}

}  // namespace

namespace RewardHelper {

std::shared_ptr<RewardsData> GetRewardData(FunctionData* functionData, std::shared_ptr<RewardsData> rewardsData) {
  if (!rewardsData) rewardsData = std::make_shared<RewardsData>();
  if (!functionData) return rewardsData;

  FunctionData& run = *functionData;
  RewardsData& rewards = *rewardsData;
  MergeKind(run, RewardKeys::kCurrencies, rewards, rewards.currencies);
  MergeKind(run, RewardKeys::kStatTokens, rewards, rewards.statTokens);
  MergeKind(run, RewardKeys::kTrainingCards, rewards, rewards.trainingCards);
  MergeKind(run, RewardKeys::kItems, rewards, rewards.items);
  MergeBonusReward(run, rewards);
  MergeSelectableStatToken(run, rewards);
  // The first chest id found stays when further runs are merged into the record.
  if (rewards.chestId.empty()) run.GetArg(RewardKeys::kChestId, rewards.chestId);
  return rewardsData;
}

std::shared_ptr<RewardsData> Preview(const ScriptFunctions& calls, const std::string& source, const std::string& item) {
  FunctionData run{.isSandbox = true, .source = source, .item = item};
  // The calls share one run, so their records gather in it and are merged once at the end.
  for (const ScriptFunction& call : calls) Require(call, "A reward call").Execute(&run);
  return GetRewardData(&run);
}

void AddStatTokenReward(RewardsData& rewardsData, const std::string& id, double amount) {
  AddReward(rewardsData, rewardsData.statTokens, id, amount);
}

void AddItemReward(RewardsData& rewardsData, const std::string& id, double amount) {
  AddReward(rewardsData, rewardsData.items, id, amount);
}

void ResetSelectableStatRewards(RewardsData& rewardsData, const RewardData& rewardData) {
  // A copy, because erasing the row may free the argument.
  const std::string id = rewardData.id;
  // Must go along with the rows: while the key is in the total, MergeSelectableStatToken would not
  // add a new row for it.
  rewardsData.totalDict.erase(id);
  std::erase_if(rewardsData.allRewards, [&](const auto& row) { return row.first == id; });
}

std::string GetRewardJson(FunctionData& functionData) {
  RewardAmounts amounts;
  // Amounts are assigned, not summed: an id under two of these keys keeps the amount of the later
  // one.
  for (const char* key : {RewardKeys::kCurrencies, RewardKeys::kStatTokens, RewardKeys::kItems}) {
    for (const auto& [id, amount] : functionData.GetReturnData<RewardAmounts>(key)) amounts[id] = amount;
  }
  return ToJson(amounts);
}

std::pair<std::shared_ptr<RewardData>, double> GetBonusReward(const ConfigEntities& candidates) {
  constexpr int kMinAmount = 5;
  constexpr int kMaxAmount = 14;
  // Gives a null reward and a price of 0, and keeps the draw below from an empty list.
  if (candidates.empty()) return {};

  const ConfigEntity& config = *RandomUtils::RandomElement(candidates.ToVector());
  // A stat token is offered singly; anything else gets a random amount. The price comes from the
  // config and does not depend on that amount.
  const double amount = config.hasStatTokenConfig() ? 1 : Random::Range(kMinAmount, kMaxAmount + 1);
  return {std::make_shared<RewardData>(config.uniqueId().id, amount), config.bonusRewardConfig().price};
}

std::pair<std::shared_ptr<RewardData>, double> GetBonusReward() {
  return GetBonusReward(ConfigManager::GetConfig(ConfigMatcher::BonusRewardConfig));
}

ConsoleTypeDeclarations ConsoleDeclarations() {
  return {.name = "RewardHelper",
          .operations = {ConsoleOperation::Of("RewardTest", &RewardTest).Command("test_reward_popup")}};
}

void RewardTest() {
  const auto rewards = std::make_shared<RewardsData>();
  // AddRow fills the rows and the sums by kind but leaves totalDict empty. Nothing is granted to
  // the player.
  AddRow(*rewards, rewards->currencies, Constants::Currency::GOLD, 30);
  AddRow(*rewards, rewards->currencies, Constants::Currency::DIAMOND, 30);
  AddRow(*rewards, rewards->trainingCards, "training_card_common_fire_1", 1);
  UIHelper::ShowRewardPopup(rewards, true);
}

}  // namespace RewardHelper
