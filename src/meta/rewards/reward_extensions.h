// Rewards are script calls. Running one grants it, unless the run is a sandbox, and records it in the
// run's return data. RewardHelper turns that into the RewardsData that screens show.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "ecs/fwd.h"
#include "ecs/records/rewards.h"
#include "ecs/records/scripts.h"

struct ConsoleTypeDeclarations;

class FunctionData;

// The entries of a run's return data. They are RewardAmounts unless noted.
namespace RewardKeys {
inline constexpr char kCurrencies[] = "currencies";
inline constexpr char kStatTokens[] = "statTokens";
inline constexpr char kTrainingCards[] = "training_cards";
inline constexpr char kItems[] = "items";
// Keyed "<stat id>:<rarity name>".
inline constexpr char kSelectableStatToken[] = "selectable_stat_token";
inline constexpr char kBoosters[] = "boosters";
// BonusRewardPrices.
inline constexpr char kBonusReward[] = "bonus_reward";
// Seconds by currency, as floats.
inline constexpr char kInfiniteCurrencies[] = "infinite_currencies";
// Not return data but an argument: the chest that the run opened.
inline constexpr char kChestId[] = "chest_id";
}  // namespace RewardKeys

using RewardAmounts = OrderedMap<std::string, double>;
using BonusRewardPrices = OrderedMap<std::shared_ptr<RewardData>, double>;

namespace RewardHelper {

// Merges what a run recorded into `rewardsData`, or into a new record. Each run gets rows of its own;
// the maps by kind hold the sums.
std::shared_ptr<RewardsData> GetRewardData(FunctionData* functionData,
                                           std::shared_ptr<RewardsData> rewardsData = nullptr);
// What the calls would grant, from a sandbox run.
std::shared_ptr<RewardsData> Preview(const ScriptFunctions& calls, const std::string& source, const std::string& item);

// These two only record; they grant nothing.
void AddStatTokenReward(RewardsData& rewardsData, const std::string& id, double amount);
void AddItemReward(RewardsData& rewardsData, const std::string& id, double amount);
// Takes out the placeholder row of a stat token that the player has now chosen.
void ResetSelectableStatRewards(RewardsData& rewardsData, const RewardData& rewardData);

// The run's currencies, stat tokens and items as one JSON object, for analytics.
std::string GetRewardJson(FunctionData& functionData);

// An offer and its price: one of the given things with a BonusRewardConfig, or of them all. No offer
// when there is nothing to draw from.
std::pair<std::shared_ptr<RewardData>, double> GetBonusReward(const ConfigEntities& candidates);
std::pair<std::shared_ptr<RewardData>, double> GetBonusReward();

// For the developer console: shows the reward popup with made-up rewards.
void RewardTest();
ConsoleTypeDeclarations ConsoleDeclarations();

}  // namespace RewardHelper
