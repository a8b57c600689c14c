// Money as every screen shows it, the currency's icon inside the line and then the abbreviated amount, and
// the one way to show rewards.
#pragma once

#include <memory>
#include <string>
#include <vector>

class FunctionData;
struct RewardsData;

namespace UIHelper {

// The tag of the currency's inline sprite. An unknown currency is logged and has none.
std::string GetCurrencyRichText(const std::string& currencyId);
std::string FormatCurrency(const std::string& currencyId, double amount);

// Queues the reward popup for what has been granted already, and the level-up popup after it for stat tokens.
// The record is kept in the player's metrics and returned. A single reward gets no summary.
std::shared_ptr<RewardsData> ShowRewardPopup(std::shared_ptr<RewardsData> rewardsData, bool showSummary);
std::shared_ptr<RewardsData> ShowRewardPopup(std::vector<FunctionData> functionsData, bool showSummary);

}  // namespace UIHelper
