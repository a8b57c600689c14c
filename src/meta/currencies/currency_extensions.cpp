/*
 * Looks a currency up by id among the meta entities and changes the components that hold its
 * balance and its infinite period. A spend or an add also gathers the amount in a removed or added
 * component, reports it when event data is given, and counts gold in the player's metrics. The
 * console commands go through the same functions, on the shared context.
 */
#include "meta/currencies/currency_extensions.h"

#include "base/math.h"
#include "core/config/config_manager.h"
#include "core/constants.h"
#include "core/game_services.h"
#include "core/handlers/analytics_handler_service.h"
#include "ecs/config.h"
#include "ecs/meta.h"
#include "framework/utils/console_declarations.h"

namespace {

constexpr char kConsoleSource[] = "console_add";

MetaEntity& CurrencyEntity(MetaContext& meta, const std::string& id) {
  const MetaEntityPtr entity = ContextsExtensions::GetEntityWithUniqueId(meta, id);
  if (!entity || !entity->hasCurrency()) throw std::out_of_range("There is no currency \"" + id + "\"");
  return *entity;
}

}  // namespace

namespace CurrencyExtensions {

double GetCurrency(MetaContext& meta, const std::string& id) { return CurrencyEntity(meta, id).currency().amount; }

bool CanAfford(MetaContext& meta, const std::string& id, double amount) {
  const MetaEntity& entity = CurrencyEntity(meta, id);
  return entity.hasInfiniteCurrency() || amount <= entity.currency().amount;
}

bool SpendCurrency(MetaContext& meta, const std::string& id, double amount,
                   const std::optional<CurrencyEventData>& data) {
  MetaEntity& entity = CurrencyEntity(meta, id);
  // Gathered before the test for an infinite currency, so a free spend is counted here too. An
  // amount already there is kept: 5 there and 10 now make 15.
  entity.ReplaceCurrencyRemoved(amount + (entity.hasCurrencyRemoved() ? entity.currencyRemoved().amount : 0));
  if (entity.hasInfiniteCurrency()) return false;

  entity.ReplaceCurrency(entity.currency().amount - amount);
  if (data) GameServices::AnalyticsHandler().SendEconSpendEvent(id, data->type, SaturatingCast(amount), data->itemId);
  if (id == Constants::Currency::GOLD) {
    double& spent = meta.playerMetrics().data.totalGoldSpent;
    // Reached only by gold that was really paid, as an infinite currency has returned above.
    spent = SaturatingAdd(spent, amount);
  }
  return true;
}

void AddCurrency(MetaContext& meta, const std::string& id, double amount,
                 const std::optional<CurrencyEventData>& data) {
  MetaEntity& entity = CurrencyEntity(meta, id);
  // An infinite period makes no difference here: the balance still grows.
  entity.ReplaceCurrency(SaturatingAdd(entity.currency().amount, amount));
  if (data) GameServices::AnalyticsHandler().SendEconEarnEvent(id, data->type, SaturatingCast(amount), data->itemId);
  if (id == Constants::Currency::GOLD) {
    double& collected = meta.playerMetrics().data.totalGoldCollected;
    collected = SaturatingAdd(collected, amount);
  }
  // Written last, so whatever responds to it finds the new balance in place.
  entity.ReplaceCurrencyAdded(amount + (entity.hasCurrencyAdded() ? entity.currencyAdded().amount : 0));
}

void SetCurrency(MetaContext& meta, const std::string& id, double amount) {
  CurrencyEntity(meta, id).ReplaceCurrency(amount);
}

void AddInfiniteCurrency(MetaContext& meta, const std::string& id, float time) {
  MetaEntity& entity = CurrencyEntity(meta, id);
  // Time left is extended, not replaced: 20 seconds left and 60 more make 80.
  entity.ReplaceInfiniteCurrency(time + (entity.hasInfiniteCurrency() ? entity.infiniteCurrency().remainingTime : 0));
}

// Adds up to three parts: a configured 5, 2 more for the flag and 1 held on the entity make 8. The
// flag counts only if the configuration has a value for it. The currency must be one configured
// for recharging.
float GetRechargeMaximum(const MetaEntity& currency) {
  const ConfigEntity& config = *ConfigManager::GetConfig(currency.uniqueId().id);
  float maximum = config.currencyRechargeConfig().max;
  if (currency.isExtraRechargeLimit() && config.hasExtraRechargeLimitConfig()) {
    maximum += config.extraRechargeLimitConfig().value;
  }
  if (currency.hasExtraEnergyRecharge()) maximum += static_cast<float>(currency.extraEnergyRecharge().value);
  return maximum;
}

void AddCurrency(const std::string& id, double amount) {
  // The id serves as the item too, so the event names the console as its source and the currency
  // twice.
  AddCurrency(Contexts::sharedInstance().meta, id, amount, CurrencyEventData{kConsoleSource, id});
}

void RemoveCurrency(const std::string& id, double amount) {
  // The result is dropped, so during an infinite period the command leaves the balance as it is.
  SpendCurrency(Contexts::sharedInstance().meta, id, amount, CurrencyEventData{kConsoleSource, id});
}

void AddInfiniteTimer(const std::string& id, float time) {
  AddInfiniteCurrency(Contexts::sharedInstance().meta, id, time);
}

ConsoleTypeDeclarations ConsoleDeclarations() {
  using ByConsole = void (*)(const std::string&, double);
  ConsoleTypeDeclarations declarations{.name = "CurrencyExtensions"};
  // AddCurrency has two overloads, so the cast has to say which address is meant.
  declarations.operations.push_back(ConsoleOperation::Of("AddCurrency", static_cast<ByConsole>(&AddCurrency))
                                        .Command("add_currency")
                                        .Parameters({"currencyId", "amount"}));
  declarations.operations.push_back(ConsoleOperation::Of("RemoveCurrency", &RemoveCurrency)
                                        .Command("remove_currency")
                                        .Parameters({"currencyId", "amount"}));
  declarations.operations.push_back(ConsoleOperation::Of("AddInfiniteTimer", &AddInfiniteTimer)
                                        .Command("infinite_currency")
                                        .Parameters({"currencyId", "time"}));
  // The completer is tied to each command by name, so these names must match the commands and
  // parameters declared above.
  declarations.operations.push_back(ConsoleOperation::Completer("CurrencyIdAutoComplete", &CurrencyIdAutoComplete)
                                        .Completes("add_currency", "currencyId")
                                        .Completes("remove_currency", "currencyId")
                                        .Completes("infinite_currency", "currencyId"));
  return declarations;
}

std::vector<std::string> CurrencyIdAutoComplete(const std::string& text) {
  std::vector<std::string> ids;
  for (const ConfigEntity& config : ConfigManager::GetConfig(ConfigMatcher::CurrencyConfig)) {
    // Matches anywhere in the id, minding upper and lower case; an empty text lists them all.
    if (config.uniqueId().id.find(text) != std::string::npos) ids.push_back(config.uniqueId().id);
  }
  return ids;
}

}  // namespace CurrencyExtensions
