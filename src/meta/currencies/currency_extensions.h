// Reads, spends and adds the player's currencies. Each is a meta entity whose unique id is one of
// Constants::Currency or a training card's id; any other id throws.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ecs/fwd.h"

struct ConsoleTypeDeclarations;

// Tells analytics why an amount changed. A change without one is not reported.
struct CurrencyEventData {
  // Where the change comes from, such as "shop".
  std::string type;
  // What was bought or granted.
  std::string itemId;
};

namespace CurrencyExtensions {

double GetCurrency(MetaContext& meta, const std::string& id);
// Always true while the currency is infinite.
bool CanAfford(MetaContext& meta, const std::string& id, double amount);
// Does not test the balance: ask CanAfford first. False, and free of charge, while the currency is infinite.
bool SpendCurrency(MetaContext& meta, const std::string& id, double amount,
                   const std::optional<CurrencyEventData>& data = {});
void AddCurrency(MetaContext& meta, const std::string& id, double amount,
                 const std::optional<CurrencyEventData>& data = {});
// Counts as neither earned nor spent.
void SetCurrency(MetaContext& meta, const std::string& id, double amount);
// Lengthens the infinite period by so many seconds.
void AddInfiniteCurrency(MetaContext& meta, const std::string& id, float time);

// The amount up to which a rechargeable currency refills by itself.
float GetRechargeMaximum(const MetaEntity& currency);

// For the developer console.
void AddCurrency(const std::string& id, double amount);
void RemoveCurrency(const std::string& id, double amount);
void AddInfiniteTimer(const std::string& id, float time);
std::vector<std::string> CurrencyIdAutoComplete(const std::string& text);
ConsoleTypeDeclarations ConsoleDeclarations();

}  // namespace CurrencyExtensions
