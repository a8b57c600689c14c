// The steps that turn the texts of the configuration files into ready-to-use fields. Malformed text
// throws, which fails the loading.
#include <fmt/format.h>

#include <stdexcept>

#include "base/reflect.h"
#include "base/text.h"
#include "ecs/config.h"
#include "framework/script/zarn_script.h"
#include "framework/utils/dbg.h"

namespace {

[[noreturn]] void Refuse(std::string_view text, std::string_view expected) {
  throw std::invalid_argument(fmt::format("\"{}\" is not {}", text, expected));
}

// The number type follows from the parse function passed in, and it also picks the wording of the
// error: a bad integer is reported as not "a whole number".
template <class Number>
Number Parse(std::optional<Number> (*parse)(std::string_view), std::string_view text) {
  const std::optional<Number> number = parse(text);
  if (!number) Refuse(text, std::is_integral_v<Number> ? "a whole number" : "a number");
  return *number;
}

// Also trims the list itself, in place.
template <class Number>
std::vector<Number> ParseCommaList(std::optional<Number> (*parse)(std::string_view), std::string& list) {
  list = Text::Trim(list);
  std::vector<Number> numbers;
  // One bad piece fails the whole list: "5,x,7" throws rather than giving 5 and 7.
  for (const std::string& piece : Text::Split(list, ',')) numbers.push_back(Parse(parse, piece));
  return numbers;
}

// Empty text counts as a script without calls, not as an error, so optional fields can be left
// blank.
ScriptFunctions ParseCalls(const std::string& script) {
  return script.empty() ? ScriptFunctions() : ZarnScript::ParseFunctions(script);
}

// Empty text gives null, so whoever calls the function has to test for it first.
ScriptFunction ParseCall(const std::string& script) {
  return script.empty() ? nullptr : ZarnScript::ParseFunction(script);
}

// The text has the amount first and the record has the currency first: "100+gems" becomes gems,
// 100. Text without a plus sign is refused.
ShopCostData ParseCost(const std::string& text) {
  const std::vector<std::string> halves = Text::Split(text, '+');
  if (halves.size() < 2) Refuse(text, "of the form amount+currency");
  return {Text::Trim(halves[1]), Parse(Text::ParseDouble, halves[0])};
}

// Comparing with the value's own name accepts only the exact spelling, whatever else ParseEnum may
// let through. Blanks around the name are allowed.
ItemRarity ParseRarity(const std::string& name) {
  const std::optional<ItemRarity> rarity = ParseEnum<ItemRarity>(name);
  if (!rarity || EnumName(*rarity) != Text::Trim(name)) Refuse(name, "a rarity");
  return *rarity;
}

}  // namespace

void BoostersData::AfterRead() { rewardFunctions = ParseCalls(reward); }

void PlayerLevelData::AfterRead() { rewardFunctions = ParseCalls(reward); }

void TaskSetRewardData::AfterRead() { rewards = ParseCalls(rewardScript); }

// A slot without calls is read as one, and only its opening fails. A missing weight is caught here rather
// than when a chest that has been paid for is opened.
void ChestRewardData::AfterRead() {
  rewardFunctions = ParseCalls(rewardScripts);
  rewardWeights = ParseCommaList(Text::ParseInt, weights);
  // Too few weights are refused, but extra ones pass: three calls with the weights "5,3" throw,
  // while "5,3,2,1" is accepted.
  if (rewardWeights.size() < rewardFunctions.size()) Refuse(weights, "a weight for each reward");
}

void EnemyConfigComponent::AfterRead() { onKilledFunctions = ParseCalls(onKilled); }

void RewardConfigComponent::AfterRead() { rewardFunctions = ParseCalls(rewards); }

void GeneralRewardConfigComponent::AfterRead() { trophyRewards = ParseCommaList(Text::ParseInt, dungeonRewardValues); }

void StatsConfigComponent::AfterRead() {
  upgradePrices = ParseCommaList(Text::ParseDouble, upgradePriceValues);
  for (double price : upgradePrices) Dbg::Log("Upgrade price: {}", price);
}

void TagComponent::AfterRead() {
  tags = Text::Trim(tags);
  tagList = Text::Split(tags, ',');
  // The first trim covers only the ends of the whole text, so each piece is trimmed again: "red,
  // blue" gives "red" and "blue".
  for (std::string& tag : tagList) tag = Text::Trim(tag);
}

void TaskConfigComponent::AfterRead() {
  // Null when the task has no script.
  taskFunction = ParseCall(script);
  rewardFunctions = ParseCalls(rewardScript);
}

void ShopProductConfigComponent::AfterRead() {
  contentFunctions = ParseCalls(content);
  triggerFunctions = ParseCalls(trigger);
  purchasableFunc = ParseCall(purchasableFuncScript);
}

void TimedShopProductConfigComponent::AfterRead() {
  // Both settings are optional. An empty cron text or an end time below 1 leaves the matching
  // field as it was.
  if (!refreshCron.empty()) refreshCronExpression = CronExpression::FromText(refreshCron);
  if (endTimeEpoch >= 1) endTime = DateTime::FromUnixSeconds(endTimeEpoch);
}

// An entry reads "quantity: amount+currency, amount+currency", one pair for each way to pay.
void CurrencyShopProductConfig::AfterRead() {
  // Emptied first because a quantity that is already present is refused below; without this, a
  // second read of the same entries would throw.
  costMap.clear();
  for (const std::string& entry : cost) {
    const std::vector<std::string> halves = Text::Split(entry, ':');
    if (halves.size() < 2) Refuse(entry, "of the form quantity:costs");

    std::vector<ShopCostData> costs;
    // For "10:100+gems,5+gold" this collects gems 100 and gold 5, and both are stored under the
    // quantity 10.
    for (const std::string& piece : Text::Split(halves[1], ',')) costs.push_back(ParseCost(piece));
    // emplace does not overwrite, so a quantity listed twice is reported instead of one price list
    // silently winning.
    if (!costMap.emplace(Parse(Text::ParseInt, halves[0]), std::move(costs)).second) Refuse(entry, "a new quantity");
  }
}

void DailyRewardConfigComponent::AfterRead() {
  chestRewardPoolList.clear();
  // Every script gives one entry, even an empty one, so positions here match those in
  // chestRewardPool.
  for (const std::string& script : chestRewardPool) chestRewardPoolList.push_back(ParseCalls(script));

  dayRewardPoolList.clear();
  for (const auto& [day, scripts] : dayRewardPool) {
    // Indexing creates the day's pool at once, so a day with nothing but blanks is still present,
    // with an empty pool.
    std::vector<ScriptFunctions>& pool = dayRewardPoolList[day];
    for (const std::string& script : scripts) {
      // An empty text or "-" marks a place without a reward and is dropped, so later scripts move
      // up: "-" followed by one script gives a pool of one.
      if (!script.empty() && script != "-") pool.push_back(ParseCalls(script));
    }
  }
}

void FortuneWheelConfigComponent::AfterRead() {
  rewardDictionary.clear();
  // Calls the parser directly, as ParseCall would turn an empty script into a null key.
  for (const auto& [script, weight] : rewards) rewardDictionary[ZarnScript::ParseFunction(script)] = weight;
}

// The entry "rarities" names the columns; every other entry is a numbered row of weights.
void ItemChestConfigComponent::AfterRead() {
  constexpr const char* kHeading = "rarities";
  std::vector<ItemRarity> rarities;
  for (const std::string& name : Require(FindValue(weights, kHeading), "The list of rarities")) {
    // A repeated rarity would make two columns write to the same key, and the later weight would
    // replace the earlier one.
    if (Contains(rarities, ParseRarity(name))) Refuse(name, "a new rarity");
    rarities.push_back(ParseRarity(name));
  }

  weightMap.clear();
  for (const auto& [key, row] : weights) {
    if (key == kHeading) continue;
    // A longer row would read past the end of the rarities. A shorter one is allowed, and the
    // rarities it doesn't reach get no entry rather than a weight of 0.
    if (row.size() > rarities.size()) Refuse(key, "a row that fits the rarities");

    auto& weightByRarity = weightMap[Parse(Text::ParseInt, key)];
    // Columns are matched by position: with the rarities A and B, the row "70", "30" under the key
    // "2" gives A 70 and B 30 in weightMap[2].
    for (size_t i = 0; i < row.size(); ++i) weightByRarity[rarities[i]] = Parse(Text::ParseFloat, row[i]);
  }
}
