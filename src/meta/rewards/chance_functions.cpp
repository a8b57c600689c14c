/*
 * Makes the random choices behind reward scripts. The amount, item and stat token functions just
 * return what they drew, and leave granting to others. The bonus function also notes its offer and
 * price in the run. The chest function goes furthest: it draws a call per slot, executes them all
 * on one shared run, and then reports the rewards gathered there to analytics.
 */
#include "meta/rewards/chance_functions.h"

#include "base/math.h"
#include "core/config/config_manager.h"
#include "core/game_services.h"
#include "core/handlers/analytics_handler_service.h"
#include "ecs/config.h"
#include "ecs/meta.h"
#include "framework/utils/dbg.h"
#include "framework/utils/dictionary_extensions.h"
#include "meta/rewards/reward_extensions.h"

namespace {

std::string RarityName(const ConfigEntity& config) { return EnumName(config.itemRarityConfig().value); }

// True for an item that has no entity yet, or one not marked as discovered. Configs that are not
// items give false, so the bonus filter keeps them.
bool IsUndiscoveredItem(const ConfigEntity& config) {
  if (!config.hasItemConfig()) return false;
  const MetaEntityPtr item =
      ContextsExtensions::GetEntityWithUniqueId(Contexts::sharedInstance().meta, config.uniqueId().id);
  return !item || !item->isDiscovered();
}

}  // namespace

void RandomValueZarnScriptFunction::Describe(Description<RandomValueZarnScriptFunction>& d) {
  d.Field("value1", &RandomValueZarnScriptFunction::value1);
  d.Field("value2", &RandomValueZarnScriptFunction::value2);
}

Value RandomValueZarnScriptFunction::Execute(FunctionData* functionData) {
  const double low = value1.GetValueOr(functionData, 0);
  const double high = value2.GetValueOr(functionData, 1);
  // The ends come up half as often as the numbers between them. From 0 to 3, only draws up to 0.5
  // round to 0, while those from 0.5 to 1.5 round to 1.
  return RoundHalfToEven(low + (high - low) * RandomGenerator().NextDouble());
}

void GetRandomItemZarnScriptFunction::Describe(Description<GetRandomItemZarnScriptFunction>& d) {
  d.Field("rarity", &GetRandomItemZarnScriptFunction::rarity);
}

Value GetRandomItemZarnScriptFunction::Execute(FunctionData* functionData) {
  return GetRandomItem(rarity.GetValueOr(functionData, ""));
}

// Calls itself through GetRandomItemWithLowerRarity until a rarity has candidates. With only Rare
// items discovered, "Legendary" tries Epic, then Rare, and picks there. The empty name accepts
// every rarity and is the last stop, which ends the recursion.
std::string GetRandomItemZarnScriptFunction::GetRandomItem(const std::string& rarityName) {
  std::vector<std::string> candidates;
  for (const MetaEntity& item :
       Contexts::sharedInstance().meta.GetEntities(MetaMatcher::AllOf(MetaMatcher::Item, MetaMatcher::Discovered))) {
    const std::string& id = item.uniqueId().id;
    if (rarityName.empty() || RarityName(*ConfigManager::GetConfig(id)) == rarityName) candidates.push_back(id);
  }

  if (!candidates.empty()) return RandomUtils::RandomElement(candidates);
  return rarityName.empty() ? "" : GetRandomItemWithLowerRarity(rarityName);
}

std::string GetRandomItemZarnScriptFunction::GetRandomItemWithLowerRarity(const std::string& rarityName) {
  if (rarityName == "Legendary") return GetRandomItem("Epic");
  if (rarityName == "Epic") return GetRandomItem("Rare");
  if (rarityName == "Rare") return GetRandomItem("Uncommon");
  // Reached from "Uncommon" and from any name not listed above. The filter is dropped here, so the
  // choice is among all discovered items.
  return GetRandomItem("");
}

void GetRandomStatTokenZarnScriptFunction::Describe(Description<GetRandomStatTokenZarnScriptFunction>& d) {
  d.Field("rarity", &GetRandomStatTokenZarnScriptFunction::rarity);
}

Value GetRandomStatTokenZarnScriptFunction::Execute(FunctionData* functionData) {
  const std::string wanted = rarity.GetValueOr(functionData, "");
  const ConfigEntities tokens = ConfigManager::GetConfig(ConfigMatcher::StatTokenConfig);
  Dbg::Log("statTokens: {} tokenRarity: {}", tokens.size(), wanted);

  std::vector<std::string> candidates;
  for (const ConfigEntity& token : tokens) {
    Dbg::Log("statToken.itemRarityConfig.value: {} {}", RarityName(token), wanted);
    if (RarityName(token) == wanted) candidates.push_back(token.uniqueId().id);
  }

  // The fallback takes the first token, so at least one has to be configured.
  const std::string id = candidates.empty() ? tokens[0].uniqueId().id : RandomUtils::RandomElement(candidates);
  Dbg::Log("token: {}", id);
  return id;
}

void AddBonusRewardZarnScriptFunction::Describe(Description<AddBonusRewardZarnScriptFunction>& d) {
  d.Field("chance", &AddBonusRewardZarnScriptFunction::chance);
}

Value AddBonusRewardZarnScriptFunction::Execute(FunctionData* functionData) {
  const std::pair<std::string, int> nothing{"", 0};

  const float dropChance = chance.GetValue(functionData);
  const float roll = Random::Value();
  Dbg::Log("AddBonusRewardZarnScriptFunction: dropChance: {0}, random: {1}", dropChance, roll);
  // The roll must be below the chance: with a chance of 0.3, a roll of 0.29 passes and 0.3 does
  // not.
  if (dropChance <= roll) return nothing;

  ConfigEntities candidates = ConfigManager::GetConfig(ConfigMatcher::BonusRewardConfig);
  // Filters before the offer is chosen, so an item the player has not discovered yet cannot be
  // picked.
  candidates.KeepIf([](const ConfigEntity& config) { return !IsUndiscoveredItem(config); });
  const auto [offer, price] = RewardHelper::GetBonusReward(candidates);
  if (!offer) return nothing;

  // Only notes the offer and its price; nothing is granted here. Without a run the result is still
  // returned, but not recorded.
  if (functionData) functionData->GetReturnData<BonusRewardPrices>(RewardKeys::kBonusReward)[offer] = price;
  return std::pair(offer->id, SaturatingCast(offer->amount));
}

void OpenChestZarnScriptFunction::Describe(Description<OpenChestZarnScriptFunction>& d) {
  d.Field("chestId", &OpenChestZarnScriptFunction::chestId);
}

Value OpenChestZarnScriptFunction::Execute(FunctionData* functionData) {
  FunctionData& run = Require(functionData, "The run that opens a chest");
  const std::string id = chestId.GetValue(&run);
  const ConfigEntityPtr chest = ConfigManager::GetConfig(id);
  // Keeps a source that is already set, so a chest opened from within another run is still
  // credited to where that run began.
  if (run.source.empty()) run.source = id;
  run.args.emplace(RewardKeys::kChestId, id);
  // Leaves before any slot is drawn, but the source and the chest id are already set on the run.
  if (run.isSandbox) return std::pair(id, 1);

  ScriptFunctions contents;
  // Draws every slot before running any call. A slot that throws, for having no functions or too
  // few weights, therefore stops the chest before its contents grant anything.
  for (const ChestRewardData& slot : chest->chestConfig().rewardPool) contents.push_back(GetRandomReward(slot));
  for (const ScriptFunction& call : contents) call->Execute(&run);

  if (chest->hasTrainingCardConfig()) {
    // Built after the calls have run, because the rewards are read from what they recorded in the
    // run.
    GameServices::AnalyticsHandler().SendTrainingBagOpenEvent(id, RewardHelper::GetRewardJson(run));
  } else {
    GameServices::AnalyticsHandler().SendChestOpenEvent(id, RewardHelper::GetRewardJson(run));
  }
  return std::pair(id, 1);
}

ScriptFunction OpenChestZarnScriptFunction::GetRandomReward(const ChestRewardData& slot) {
  if (slot.rewardFunctions.empty()) throw std::invalid_argument("A chest slot has nothing to draw");

  OrderedMap<ScriptFunction, float> weights;
  for (size_t i = 0; i < slot.rewardFunctions.size(); ++i) {
    // Weights belong to functions by position. at() throws if the weight list is shorter than the
    // function list.
    weights[slot.rewardFunctions[i]] = static_cast<float>(slot.rewardWeights.at(i));
  }
  return DictionaryExtensions::GetWeightedRandom(weights);
}
