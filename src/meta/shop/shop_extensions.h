// What the game asks about shop products. A product is a config entity. One that has a countdown, a
// schedule or counters also has a "live product": a meta entity with the same id.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/date_time.h"
#include "ecs/fwd.h"

struct RewardsData;

namespace ShopExtensions {

// `remainingAmount` is negative for a product without limit.
bool CanPurchaseProduct(const ConfigEntity& cfg, int& remainingAmount);
bool CanPurchaseProduct(const ConfigEntity& cfg);
// What one unit would grant; null for a product without content.
std::shared_ptr<RewardsData> GetProductRewards(const ConfigEntity& configEntity);
std::vector<ConfigEntityRef> GetActiveProducts(const std::string& tag);

// Whether a live product of that id is on offer now.
bool IsLive(const std::string& productId);
// Ends the live product once the product cannot be bought any more.
void RetireIfSoldOut(const ConfigEntity& cfg);

// The quantity and the index of the price to offer first; (-1, -1) when there is none. A price that the
// player can pay without diamonds comes first, the last such of the greatest quantity.
std::pair<int, int> GetShopCurrencyCost(const ConfigEntity& configEntity);
std::pair<int, int> GetShopCurrencyCost(const ConfigEntity& configEntity, int amount);

void OpenShopPopupByCurrency(const std::string& source, const std::string& currency);

// Catches every shop timer up with the seconds that the game was away.
void AddOfflineTime(float offlineTime);

}  // namespace ShopExtensions

// The purchase history. It only grows.
namespace PurchasedProductsExtensions {

// Records one unit; the time is UTC.
void AddPurchasedProduct(MetaContext& metaContext, const std::string& id, DateTime dateTime);
int GetPurchasedProductCount(MetaContext& metaContext, const std::string& id);

}  // namespace PurchasedProductsExtensions
