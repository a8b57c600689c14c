// The daily shop sells single offers, each an amount of one currency at a configured unit price. An
// offer is a meta entity that lives until the stock is renewed.
#pragma once

#include <string>
#include <utility>

#include "ecs/fwd.h"

namespace DailyShopExtensions {

// The id of the daily shop's product, whose schedule renews the stock.
inline constexpr char kDailyShopProductId[] = "pl_shop_daily";

// The currency and the whole price of an offer. A thing without a price is logged and costs 1 gold.
std::pair<std::string, double> GetProductCost(const MetaEntity& entity);

}  // namespace DailyShopExtensions
