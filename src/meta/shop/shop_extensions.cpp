/*
 * Answers what the shop may sell, at which price and with which content, and keeps the purchase
 * history that those answers rest on. CanPurchaseProduct compares a product's limit with its
 * recorded and expired purchases, or asks the product's own script; GetActiveProducts and
 * RetireIfSoldOut build on it. GetShopCurrencyCost picks a quantity and a price by the player's
 * balances. AddOfflineTime brings the timers of live products up to date after an absence.
 */
#include "meta/shop/shop_extensions.h"

#include <algorithm>

#include "core/config/config_manager.h"
#include "core/constants.h"
#include "core/game_services.h"
#include "ecs/config.h"
#include "ecs/meta.h"
#include "framework/script/function_data.h"
#include "framework/script/script_function.h"
#include "framework/services/time/time_service.h"
#include "meta/currencies/currency_extensions.h"
#include "meta/rewards/reward_extensions.h"
#include "ui/kit/ui_views.h"

namespace {

// Quantity and price index of a product that is not sold for currency. Neither is a valid key or
// position, so check for it before looking up a price.
constexpr std::pair kNoCost{-1, -1};
constexpr size_t kKeptPurchaseDates = 10;

MetaContext& Meta() { return Contexts::sharedInstance().meta; }

// Expired purchases are kept apart from the current ones but still count towards a product's
// limit.
int ExpiredCount(const std::string& id) {
  if (!Meta().hasPurchasedProducts() || !Meta().purchasedProducts().expiredProducts) return 0;
  const std::vector<DateTime>* dates = FindValue(*Meta().purchasedProducts().expiredProducts, id);
  return dates ? static_cast<int>(dates->size()) : 0;
}

// The last price that the player can pay without diamonds.
std::optional<int> AffordableSoftPrice(const std::vector<ShopCostData>& prices) {
  // Signed, so that an empty list starts at -1 and the loop does not run. Going backwards makes
  // the later of two affordable prices win.
  for (int index = static_cast<int>(prices.size()) - 1; index >= 0; --index) {
    const auto& [currencyId, amount] = prices[index];
    if (currencyId != Constants::Currency::DIAMOND && CurrencyExtensions::CanAfford(Meta(), currencyId, amount)) {
      return index;
    }
  }
  return std::nullopt;
}

void CatchUpCountdown(MetaEntity& product, float offlineTime) {
  const ConfigEntity& config = *ConfigManager::GetConfig(product.uniqueId().id);
  if (!config.hasTimedShopProductConfig()) {
    // The product stays but loses its countdown, which its config no longer has. This takes it out
    // of the set that AddOfflineTime is walking.
    product.RemoveTimedShopProduct();
    return;
  }
  const std::optional<DateTime>& endTime = config.timedShopProductConfig().endTime;
  double& remainingTime = product.timedShopProduct().remainingTime;
  // A fixed end is measured against the clock, so the time away is already in it. Otherwise it is
  // subtracted: 600 seconds left and 900 away give -300, which is not raised to 0 here.
  remainingTime = endTime ? (*endTime - GameServices::Time().UtcNow()).TotalSeconds() : remainingTime - offlineTime;
}

}  // namespace

bool ShopExtensions::CanPurchaseProduct(const ConfigEntity& cfg, int& remainingAmount) {
  const std::string& id = cfg.uniqueId().id;
  const ShopProductConfigComponent& product = cfg.shopProductConfig();
  // A product's own script replaces the count below altogether: neither purchaseAmount nor the
  // history is looked at.
  if (product.purchasableFunc) {
    FunctionData data{.item = id};
    const bool isPurchasable = ConvertScriptValue<bool>(product.purchasableFunc->Execute(&data));
    data.GetReturnData("remaining_amount", remainingAmount);
    return isPurchasable;
  }

  const int gone = PurchasedProductsExtensions::GetPurchasedProductCount(Meta(), id) + ExpiredCount(id);
  // A negative purchaseAmount means no limit. With a limit of 5, 3 gone leave 2, and 5 gone leave
  // 0 and refuse. Without a limit the remaining amount is negative as well: -1 with 3 gone gives
  // -4, so don't read it as a number of units.
  const bool isPurchasable = product.purchaseAmount < 0 || gone < product.purchaseAmount;
  remainingAmount = isPurchasable ? product.purchaseAmount - gone : 0;
  return isPurchasable;
}

bool ShopExtensions::CanPurchaseProduct(const ConfigEntity& cfg) {
  int remainingAmount = 0;
  return CanPurchaseProduct(cfg, remainingAmount);
}

// Null, not an empty record, when the product has no content functions. The preview is a sandbox
// run.
std::shared_ptr<RewardsData> ShopExtensions::GetProductRewards(const ConfigEntity& configEntity) {
  const ScriptFunctions& content = configEntity.shopProductConfig().contentFunctions;
  return content.empty() ? nullptr : RewardHelper::Preview(content, FunctionData().source, configEntity.uniqueId().id);
}

std::vector<ConfigEntityRef> ShopExtensions::GetActiveProducts(const std::string& tag) {
  std::vector<ConfigEntityRef> products;
  for (ConfigEntity& config : ContextsExtensions::GetEntitiesWithTag(Contexts::sharedInstance().config, tag)) {
    if (!CanPurchaseProduct(config)) continue;
    // A product without triggers is on offer whenever it can be bought. One with triggers also
    // needs a live entity, which IsLive looks for.
    if (config.shopProductConfig().triggerFunctions.empty() || IsLive(config.uniqueId().id)) {
      products.emplace_back(config);
    }
  }
  return products;
}

bool ShopExtensions::IsLive(const std::string& productId) {
  const MetaEntityPtr live = ContextsExtensions::GetEntityWithUniqueId(Meta(), productId);
  // The id alone is not enough: the entity must also be marked as a shop product.
  return live && live->isShopProduct();
}

// Call it after the purchase is recorded, since the count in the history decides. A product that
// has no live entity is left as it is.
void ShopExtensions::RetireIfSoldOut(const ConfigEntity& cfg) {
  if (CanPurchaseProduct(cfg)) return;
  if (const MetaEntityPtr live = ContextsExtensions::GetEntityWithUniqueId(Meta(), cfg.uniqueId().id)) live->Destroy();
}

// Gives the largest quantity that the player can pay without diamonds, and the index of its price.
// With quantities 1, 5 and 10 and enough gold for 5, it gives 5; with too little for any, it gives
// 1 and the price that the overload below falls back to.
std::pair<int, int> ShopExtensions::GetShopCurrencyCost(const ConfigEntity& configEntity) {
  if (!configEntity.hasCurrencyShopProductConfig()) return kNoCost;

  const auto& costMap = configEntity.currencyShopProductConfig().costMap;
  std::vector<int> quantities;
  for (const auto& [quantity, prices] : costMap) {
    if (quantity >= 0) quantities.push_back(quantity);
  }
  if (quantities.empty()) return kNoCost;

  // Descending, so the first match is the largest and back() is the smallest.
  std::ranges::sort(quantities, std::greater());
  for (int quantity : quantities) {
    if (const std::optional<int> index = AffordableSoftPrice(costMap.at(quantity))) return {quantity, *index};
  }
  return GetShopCurrencyCost(configEntity, quantities.back());
}

// `amount` must be a key of the costMap, or at() throws. When no price can be paid without
// diamonds, the last one is given whether or not the player can afford it, so the caller has to
// compare the balance.
std::pair<int, int> ShopExtensions::GetShopCurrencyCost(const ConfigEntity& configEntity, int amount) {
  if (!configEntity.hasCurrencyShopProductConfig()) return kNoCost;

  const std::vector<ShopCostData>& prices = configEntity.currencyShopProductConfig().costMap.at(amount);
  return {amount, AffordableSoftPrice(prices).value_or(static_cast<int>(prices.size()) - 1)};
}

void ShopExtensions::OpenShopPopupByCurrency(const std::string& source, const std::string& currency) {
  // The currency must have a config with a CurrencyConfig. The category is copied, and the lambda
  // holds copies too, so it does not depend on this call's arguments.
  const std::string category = ConfigManager::GetConfig(currency)->currencyConfig().shopCategory;
  UIViews::Popup::Shop.Show([source, category](ShopPopupProperties& properties) {
    properties.source = source;
    properties.category = category;
  });
}

void ShopExtensions::AddOfflineTime(float offlineTime) {
  const MetaEntities countdowns = Meta().GetEntities(MetaMatcher::TimedShopProduct);
  // Backwards, because CatchUpCountdown may remove the component by which a product is in this
  // set.
  for (size_t i = countdowns.size(); i-- > 0;) CatchUpCountdown(countdowns[i], offlineTime);

  for (MetaEntity& product : Meta().GetEntities(MetaMatcher::RefreshingShopProduct)) {
    // These are marked for a refresh however long the absence was.
    product.SetRefreshShopProduct(true);
  }

  for (MetaEntity& product : Meta().GetEntities(MetaMatcher::RewardedRefreshTime)) {
    product.rewardedRefreshTime().remainingTime -= offlineTime;
  }
}

void PurchasedProductsExtensions::AddPurchasedProduct(MetaContext& metaContext, const std::string& id,
                                                      DateTime dateTime) {
  // The first purchase of all creates the component. Its products map is left null here and made
  // below, which also covers a component that holds expired products alone.
  if (!metaContext.hasPurchasedProducts()) {
    metaContext.SetPurchasedProducts(nullptr, MakeMap<std::string, std::vector<DateTime>>());
  }
  PurchasedProductsComponent& history = metaContext.purchasedProducts();
  if (!history.products) history.products = MakeMap<std::string, PurchasedProductData>();

  PurchasedProductData& product = (*history.products)[id];
  ++product.totalCount;
  // Drops the oldest date to make room. After an eleventh purchase there are 10 dates, while
  // totalCount is 11.
  if (product.lastPurchases.size() >= kKeptPurchaseDates) product.lastPurchases.erase(product.lastPurchases.begin());
  product.lastPurchases.push_back(dateTime);
  // The maps were changed in place, so the component is replaced with the same maps to make the
  // change known.
  metaContext.ReplacePurchasedProducts(history.products, history.expiredProducts);
}

// Uses totalCount, since the list of dates is cut short. Expired purchases are not looked up here;
// CanPurchaseProduct adds them.
int PurchasedProductsExtensions::GetPurchasedProductCount(MetaContext& metaContext, const std::string& id) {
  if (!metaContext.hasPurchasedProducts() || !metaContext.purchasedProducts().products) return 0;
  const PurchasedProductData* product = FindValue(*metaContext.purchasedProducts().products, id);
  return product ? product->totalCount : 0;
}
