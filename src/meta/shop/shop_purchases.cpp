/*
 * Turns a purchase into granted content, an entry in the purchase history and a save, along two
 * routes. A request entity is checked against the purchase limit, paid for once, and then handled
 * unit by unit. A product that reaches the store handler by id goes straight to its content, with
 * funnel analytics and no price involved. Both routes record before they ask whether the product
 * is sold out, and save after that.
 */
#include "meta/shop/shop_purchases.h"

#include <chrono>

#include "core/config/config_manager.h"
#include "core/effects/effect_handler_service.h"
#include "core/game_services.h"
#include "core/handlers/analytics_handler_service.h"
#include "core/save/save_service.h"
#include "ecs/config.h"
#include "ecs/meta.h"
#include "framework/script/function_data.h"
#include "framework/script/script_function.h"
#include "framework/services/time/time_service.h"
#include "framework/utils/dbg.h"
#include "meta/currencies/currency_extensions.h"
#include "meta/shop/shop_extensions.h"
#include "ui/kit/ui_helper.h"

namespace {

constexpr const char* kSource = "shop";

void GrantContent(const ConfigEntity& config, FunctionData& data) {
  for (const ScriptFunction& function : config.shopProductConfig().contentFunctions) function->Execute(&data);
}

void Record(const ConfigEntity& config) {
  PurchasedProductsExtensions::AddPurchasedProduct(Contexts::sharedInstance().meta, config.uniqueId().id,
                                                   GameServices::Time().UtcNow());
}

// False while the product asks for more rewarded units before it gives its content.
bool TakeRewardedUnit(MetaEntity& product, const ConfigEntity& config) {
  // With three units and watchAllToGetReward set, the counter goes from 3 to 2, 1 and 0, and only
  // the last step returns true. Without that flag each unit gives the content by itself.
  product.ReplaceRewardedCounter(product.rewardedCounter().amount - 1);
  if (!config.hasRewardedShopProductConfig()) return true;

  const RewardedShopProductConfigComponent& rewarded = config.rewardedShopProductConfig();
  // The first unit spent starts the wait. Units spent while it runs leave the remaining time
  // alone.
  if (rewarded.rewardedVideoTime > 0 && !product.hasRewardedRefreshTime()) {
    product.AddRewardedRefreshTime(rewarded.rewardedVideoTime);
  }
  return !rewarded.watchAllToGetReward || product.rewardedCounter().amount <= 0;
}

}  // namespace

PurchaseCurrencyShopProductSystem::PurchaseCurrencyShopProductSystem(Contexts& contexts)
    : ReactiveSystem(contexts.meta.CreateCollector(MetaMatcher::PurchaseCurrencyShopProduct)),
      metaContext(contexts.meta) {}

void PurchaseCurrencyShopProductSystem::Execute(const MetaEntities& requests) {
  for (MetaEntity& request : requests) {
    Purchase(request);
    GameServices::Save().SaveAll();
    request.Destroy();
  }
}

void PurchaseCurrencyShopProductSystem::Purchase(const MetaEntity& request) {
  const PurchaseCurrencyShopProductComponent& order = request.purchaseCurrencyShopProduct();
  const ConfigEntity& config = *ConfigManager::GetConfig(order.productId);
  // Taps made before the shop caught up with a sale may ask for more than is left.
  if (!ShopExtensions::CanPurchaseProduct(config)) return;

  // Pay refuses before it has changed any counter or balance, so returning here leaves the
  // player's state as it was.
  const Payment payment = Pay(request, config);
  if (payment == Payment::Refused) return;

  FunctionData data{.source = kSource, .item = order.productId};
  // The payment covered the whole quantity: an order of 3 runs the content scripts three times and
  // makes three records for one price. All runs share one data object, which the popup then gets
  // as a single entry. An instalment skips the content.
  for (int unit = 0; unit < order.amount; ++unit) {
    if (payment == Payment::Made) GrantContent(config, data);
    Record(config);
  }
  UIHelper::ShowRewardPopup(std::vector{data}, /*showSummary=*/true);
  ShopExtensions::RetireIfSoldOut(config);
}

auto PurchaseCurrencyShopProductSystem::Pay(const MetaEntity& request, const ConfigEntity& config) -> Payment {
  const PurchaseCurrencyShopProductComponent& order = request.purchaseCurrencyShopProduct();
  // Looked up before the kind of payment is known, so a free or rewarded order also needs an
  // amount and an index that exist in the cost map.
  const ShopCostData& price = config.currencyShopProductConfig().costMap.at(order.amount).at(order.index);
  const MetaEntityPtr live = ContextsExtensions::GetEntityWithUniqueId(metaContext, order.productId);

  // A rewarded order whose counter is at 0 is not refused here. It falls through to a free unit
  // and then to the price.
  if (live && order.rewarded && live->hasRewardedCounter() && live->rewardedCounter().amount > 0) {
    return TakeRewardedUnit(*live, config) ? Payment::Made : Payment::Instalment;
  }
  if (live && live->hasFreePurchaseCounter() && live->freePurchaseCounter().value > 0) {
    live->ReplaceFreePurchaseCounter(live->freePurchaseCounter().value - 1);
    return Payment::Made;
  }
  if (!CurrencyExtensions::CanAfford(metaContext, price.currencyId, price.currencyAmount)) return Payment::Refused;

  CurrencyExtensions::SpendCurrency(metaContext, price.currencyId, price.currencyAmount,
                                    CurrencyEventData{kSource, order.productId});
  return Payment::Made;
}

void StoreHandlerService::OnProcessPurchase(const std::string& productId) {
  const ConfigEntity& config = *ConfigManager::GetConfig(productId);
  // The content is granted while the arguments are evaluated, so the funnel event goes out after
  // the grant.
  SendIAPFunnelEvent(ExecuteRewardScript(config), !config.shopProductConfig().contentFunctions.empty());
  Record(config);
  ShopExtensions::RetireIfSoldOut(config);
  GameServices::EffectHandler().PlayPurchaseEffects(productId);
  GameServices::Save().SaveAll();
}

OrderedMap<std::string, int> StoreHandlerService::ExecuteRewardScript(const ConfigEntity& configEntity) {
  using namespace std::chrono;
  const steady_clock::time_point start = steady_clock::now();
  // A product without content functions is reported as failed and shows no popup, yet the caller
  // still records it.
  if (configEntity.shopProductConfig().contentFunctions.empty()) {
    GameServices::AnalyticsHandler().SendIAPFunnelEvent("imp_failed");
    Dbg::Log("Product doesn't have reward script.");
  } else {
    FunctionData data{.source = kSource, .item = configEntity.uniqueId().id};
    GrantContent(configEntity, data);
    UIHelper::ShowRewardPopup(std::vector{data}, /*showSummary=*/true);
  }
  Dbg::Log("Script executed in {0}ms", duration_cast<milliseconds>(steady_clock::now() - start).count());
  return {};
}

void StoreHandlerService::SendIAPFunnelEvent(const OrderedMap<std::string, int>& payload, bool wasDelivered) {
  PlayerMetricsData& metrics = Contexts::sharedInstance().meta.playerMetrics().data;
  // The metrics are filled before the event and cleared after it, so they are in place while the
  // event is sent. The clearing also happens when nothing was delivered, which keeps this
  // purchase's values out of the next one.
  metrics.shopPurchasedPayloads = AnalyticsHandlerService::SerializeSendableEventJson(payload);
  if (wasDelivered) GameServices::AnalyticsHandler().SendIAPFunnelEvent("success");

  metrics.shopDuration = 0;
  metrics.shopPurchasedPayloads.clear();
  metrics.shopSource.clear();
  metrics.shopLastSelectedItem.clear();
}
