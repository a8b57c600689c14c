/*
 * Prices a daily offer as its configured unit cost times its amount, in the currency that the cost
 * names.
 */
#include "meta/daily_shop/daily_shop_extensions.h"

#include "core/config/config_manager.h"
#include "core/constants.h"
#include "ecs/config.h"
#include "ecs/meta.h"
#include "framework/utils/dbg.h"

std::pair<std::string, double> DailyShopExtensions::GetProductCost(const MetaEntity& entity) {
  const auto& [id, amount] = entity.dailyShopProduct();
  const ConfigEntityPtr config = ConfigManager::GetConfig(id);
  if (config && config->hasShopCostConfig()) {
    const ShopCostConfigComponent& cost = config->shopCostConfig();
    // A unit price of 5 and an amount of 20 cost 100.
    return {cost.currencyId, cost.currencyAmount * amount};
  }
  Dbg::LogError("{} doesnt have cost definition.", id);
  return {Constants::Currency::GOLD, 1};
}
