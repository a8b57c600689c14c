// Money as every screen shows it: the currency's icon inside the line, then the abbreviated amount.
#pragma once

#include <string>

namespace UIHelper {

// The tag of the currency's inline sprite. An unknown currency is logged and has none.
std::string GetCurrencyRichText(const std::string& currencyId);
std::string FormatCurrency(const std::string& currencyId, double amount);

}  // namespace UIHelper
