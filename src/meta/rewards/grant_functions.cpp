/*
 * Hands rewards to the player and notes them in the run, under a separate key for each kind.
 * Currencies, infinite currencies, items, stat tokens and training cards change the player's state
 * only outside a sandbox, but are recorded either way, so a sandbox run can show what would be
 * given. Selectable tokens and boosters are recorded and not applied here. Xp is dropped into the
 * world as objects and leaves no record.
 */
#include "meta/rewards/grant_functions.h"

#include "base/math.h"
#include "core/config/config_manager.h"
#include "dungeon/collectables/collect_extensions.h"
#include "dungeon/stats/unit_stat_extensions.h"
#include "ecs/config.h"
#include "ecs/game.h"
#include "meta/currencies/currency_extensions.h"
#include "meta/items/item_extensions.h"
#include "meta/rewards/reward_extensions.h"

namespace {

MetaContext& Meta() { return Contexts::sharedInstance().meta; }

// A call without a run counts as real: the reward is granted, and just the record is skipped.
bool IsReal(const FunctionData* run) { return !run || !run->isSandbox; }

// Amounts for the same id add up within a run: 50 and then 25 of one currency are recorded as 75.
void Record(FunctionData* run, const char* kind, const std::string& id, double amount) {
  if (run) run->GetReturnData<RewardAmounts>(kind)[id] += amount;
}

void GrantCurrency(FunctionData* run, const char* kind, const std::string& id, double amount) {
  if (IsReal(run)) {
    // The source goes into the currency event. It falls back to "unknown" both without a run and
    // when the run has not named one.
    const std::string source = run && !run->source.empty() ? run->source : "unknown";
    CurrencyExtensions::AddCurrency(Meta(), id, amount, CurrencyEventData{source, id});
  }
  // Outside the check above, so a sandbox run records the amount too.
  Record(run, kind, id, amount);
}

}  // namespace

void AddCurrencyZarnScriptFunction::Describe(Description<AddCurrencyZarnScriptFunction>& d) {
  d.Field("currency", &AddCurrencyZarnScriptFunction::currency);
  d.Field("amount", &AddCurrencyZarnScriptFunction::amount);
}

Value AddCurrencyZarnScriptFunction::Execute(FunctionData* functionData) {
  const std::string id = currency.GetValue(functionData);
  const double granted = amount.GetValue(functionData);
  GrantCurrency(functionData, RewardKeys::kCurrencies, id, granted);
  return std::pair(id, granted);
}

void AddInfiniteCurrencyInfiniteZarnScriptFunction::Describe(
    Description<AddInfiniteCurrencyInfiniteZarnScriptFunction>& d) {
  d.Field("currency", &AddInfiniteCurrencyInfiniteZarnScriptFunction::currency);
  d.Field("time", &AddInfiniteCurrencyInfiniteZarnScriptFunction::time);
}

Value AddInfiniteCurrencyInfiniteZarnScriptFunction::Execute(FunctionData* functionData) {
  const std::string id = currency.GetValue(functionData);
  const float seconds = time.GetValue(functionData);
  if (IsReal(functionData)) CurrencyExtensions::AddInfiniteCurrency(Meta(), id, seconds);
  if (functionData) {
    // Holds seconds in a map type of its own, apart from the amounts that Record keeps. Durations
    // add up: 60 and then 30 become 90.
    functionData->GetReturnData<OrderedMap<std::string, float>>(RewardKeys::kInfiniteCurrencies)[id] += seconds;
  }
  return std::pair(id, seconds);
}

void AddItemZarnScriptFunction::Describe(Description<AddItemZarnScriptFunction>& d) {
  d.Field("item", &AddItemZarnScriptFunction::item);
  d.Field("amount", &AddItemZarnScriptFunction::amount);
}

Value AddItemZarnScriptFunction::Execute(FunctionData* functionData) {
  const std::string id = item.GetValue(functionData);
  const double asked = amount.GetValue(functionData);
  // An empty id is a valid result, for example from a random item draw while nothing is
  // discovered. It grants and records nothing, yet the pair is still returned.
  if (!id.empty()) {
    // The same whole number is granted and recorded, so the two agree even if the asked amount has
    // a fraction or is too large for an int. The returned pair carries the amount as asked.
    const int pieces = SaturatingCast(asked);
    if (IsReal(functionData)) ItemExtensions::AddItem(Meta(), id, pieces);
    Record(functionData, RewardKeys::kItems, id, pieces);
  }
  return std::pair(id, asked);
}

void AddStatTokenZarnScriptFunction::Describe(Description<AddStatTokenZarnScriptFunction>& d) {
  d.Field("statToken", &AddStatTokenZarnScriptFunction::statToken);
  d.Field("amount", &AddStatTokenZarnScriptFunction::amount);
}

Value AddStatTokenZarnScriptFunction::Execute(FunctionData* functionData) {
  const std::string id = statToken.GetValue(functionData);
  if (IsReal(functionData)) {
    // Looked up just for a real grant; a sandbox run records the id without reading its config.
    const StatTokenConfigComponent& token = ConfigManager::GetConfig(id)->statTokenConfig();
    UnitStatExtensions::AddPermanentStat(Meta(), token.statId, token.statValue);
  }
  Record(functionData, RewardKeys::kStatTokens, id, 1);
  return std::pair(id, amount.GetValueOr(functionData, 1));
}

void AddSelectableStatTokenZarnScriptFunction::Describe(Description<AddSelectableStatTokenZarnScriptFunction>& d) {
  d.Field("stat", &AddSelectableStatTokenZarnScriptFunction::stat);
  d.Field("rarity", &AddSelectableStatTokenZarnScriptFunction::rarity);
}

Value AddSelectableStatTokenZarnScriptFunction::Execute(FunctionData* functionData) {
  const std::string statId = stat.GetValue(functionData);
  const std::string rarityName = rarity.GetValue(functionData);
  const std::optional<ItemRarity> parsed = ParseEnum<ItemRarity>(rarityName);
  // Parsing alone is not enough: the parsed value's name must equal the text exactly. Any other
  // spelling that still parses is refused before it becomes part of the key below.
  if (!parsed || EnumName(*parsed) != rarityName) throw std::invalid_argument("\"" + rarityName + "\" is not a rarity");

  if (functionData) {
    // Stat and rarity share one key, such as "x:Rare" for a stat id "x". The value is assigned,
    // not added, so the same pair twice in a run stays at 1.
    functionData->GetReturnData<RewardAmounts>(RewardKeys::kSelectableStatToken)[statId + ":" + rarityName] = 1;
  }
  return std::pair(rarityName, 1);
}

void AddTrainingCardZarnScriptFunction::Describe(Description<AddTrainingCardZarnScriptFunction>& d) {
  d.Field("trainingCard", &AddTrainingCardZarnScriptFunction::trainingCard);
  d.Field("amount", &AddTrainingCardZarnScriptFunction::amount);
}

Value AddTrainingCardZarnScriptFunction::Execute(FunctionData* functionData) {
  const std::string id = trainingCard.GetValue(functionData);
  const int granted = amount.GetValue(functionData);
  // Training cards are held as currencies, so they take the same path as gold and differ in the
  // key they are recorded under.
  GrantCurrency(functionData, RewardKeys::kTrainingCards, id, granted);
  return std::pair(id, granted);
}

void DropBoosterZarnScriptFunction::Describe(Description<DropBoosterZarnScriptFunction>& d) {
  d.Field("booster", &DropBoosterZarnScriptFunction::booster);
}

Value DropBoosterZarnScriptFunction::Execute(FunctionData* functionData) {
  const std::string id = booster.GetValue(functionData);
  // The record is the whole effect of this function; whoever reads the run has to act on it.
  if (!id.empty()) Record(functionData, RewardKeys::kBoosters, id, 1);
  return std::pair(id, 1);
}

void DropXpZarnScriptFunction::Describe(Description<DropXpZarnScriptFunction>& d) {
  d.Field("item", &DropXpZarnScriptFunction::item);
  d.Field("amount", &DropXpZarnScriptFunction::amount);
}

Value DropXpZarnScriptFunction::Execute(FunctionData* functionData) {
  constexpr float kDropScale = 0.6f;

  // Stays at the origin when there is no run to supply a position.
  Vector3 position{};
  if (functionData) functionData->GetArg("position", position);

  const std::string id = item.GetValue(functionData);
  const int count = SaturatingCast(amount.GetValue(functionData));
  // Spawns a separate object for each unit, each holding 1, so an amount of 5 makes five drops.
  // Zero or a negative amount spawns none.
  for (int i = 0; i < count; ++i) {
    // A fresh offset for each drop scatters them within a radius of 1 around the position, instead
    // of stacking them on one point.
    GameEntity& drop = CollectExtensions::DropCollectable(id, 1, position + ToVector3(Random::InsideUnitCircle()));
    drop.ReplaceScale(Vector3(kDropScale));
  }
  return std::pair(id, count);
}
