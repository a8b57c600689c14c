/*
 * Sells the daily offers and watches for the moments when the stock has to be renewed. A purchase
 * is a flag on the offer's entity: the price is checked and spent, the currency added, and the
 * offer marked as purchased. The refresh system listens for the shop product being added or
 * finishing its refresh. Both rest on the offer entities, which stay in place after a sale until a
 * refresh destroys them.
 */
#include "meta/daily_shop/daily_shop_systems.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/config/config_manager.h"
#include "ecs/config.h"
#include "ecs/meta.h"
#include "ecs/records/rewards.h"
#include "framework/utils/dbg.h"
#include "framework/utils/random_utils.h"
#include "meta/currencies/currency_extensions.h"
#include "meta/daily_shop/daily_shop_extensions.h"
#include "ui/kit/ui_views.h"

namespace {

constexpr size_t kMaxOffers = 6;

// The popup shows the one row that was granted.
std::shared_ptr<RewardsData> GrantedRecord(const std::string& id, double amount) {
  auto record = std::make_shared<RewardsData>();
  // One reward object is shared by the lookup by id and the ordered list, while the totals hold
  // the plain amount.
  auto reward = std::make_shared<RewardData>(RewardData{id, amount, {}});
  record->currencies[id] = reward;
  record->allRewards.emplace_back(id, reward);
  record->totalDict[id] = amount;
  return record;
}

}  // namespace

PurchaseDailyShopProductSystem::PurchaseDailyShopProductSystem(Contexts& contexts)
    : ReactiveSystem(contexts.meta.CreateCollector(MetaMatcher::PurchaseDailyShopProduct)),
      metaContext(contexts.meta) {}

void PurchaseDailyShopProductSystem::Execute(const MetaEntities& entities) {
  for (MetaEntity& offer : entities) {
    // Checked again here because the entity may have changed since it was collected.
    if (!offer.isPurchaseDailyShopProduct() || !offer.hasDailyShopProduct()) continue;
    // An offer sells once.
    if (offer.isDailyShopProductPurchased()) continue;

    const auto [id, amount] = offer.dailyShopProduct();
    const ConfigEntityPtr config = ConfigManager::GetConfig(id);
    // What is no currency could not be granted, so it is not sold either.
    if (!config || !config->hasCurrencyConfig()) {
      Dbg::LogError("The daily offer {} is no currency and cannot be bought.", id);
    } else if (const auto [currency, price] = DailyShopExtensions::GetProductCost(offer);
               CurrencyExtensions::CanAfford(metaContext, currency, price)) {
      CurrencyExtensions::SpendCurrency(metaContext, currency, price);
      CurrencyExtensions::AddCurrency(metaContext, id, amount);
      const std::shared_ptr<RewardsData> record = GrantedRecord(id, amount);
      UIViews::Popup::Reward.Show([&record](RewardPopupProperties& properties) {
        properties.chestId = "";
        properties.RewardsData = record;
      });
      // Set only after a completed sale, so an offer that was too expensive can be tried again
      // later.
      offer.SetDailyShopProductPurchased(true);
    }
    // Cleared after a refusal as well, so that the next attempt raises the flag anew.
    offer.SetPurchaseDailyShopProduct(false);
  }
}

RefreshDailyShopSystem::RefreshDailyShopSystem(Contexts& contexts)
    : metaContext(contexts.meta), configContext(contexts.config) {}

void RefreshDailyShopSystem::Initialize() {
  addedProducts = metaContext.CreateCollector(MetaMatcher::ShopProduct);
  refreshedProducts = metaContext.CreateCollector(MetaMatcher::ShopProductRefreshCompleted);
  // Has to be fetched before ShouldStock runs, which counts this group.
  offers = metaContext.GetGroup(MetaMatcher::DailyShopProduct);
  if (ShouldStock()) CreateProducts();
}

void RefreshDailyShopSystem::Execute() {
  if (!refreshedProducts.empty()) {
    for (MetaEntity& product : refreshedProducts.Take()) {
      // A collected product may have been disabled or have lost its id in the meantime.
      if (!product.isEnabled() || !product.hasUniqueId()) continue;
      if (product.uniqueId().id != DailyShopExtensions::kDailyShopProductId) continue;
      // Destroying an offer takes it out of the group, so the loop walks a snapshot and not the
      // group itself. Purchased and unsold offers go alike.
      for (MetaEntity& offer : offers.Snapshot()) offer.Destroy();
      CreateProducts();
      // Reset so that the next completed refresh registers as a new change.
      product.SetShopProductRefreshCompleted(false);
    }
  }

  if (!addedProducts.empty()) {
    // An added product is merely a signal. ShouldStock looks up the daily one by its id and leaves
    // existing offers alone.
    if (ShouldStock()) CreateProducts();
    // The collected entities are not needed; taking them empties the collector, so that the same
    // additions are not handled again next time.
    addedProducts.Take();
  }
}

void RefreshDailyShopSystem::TearDown() {
  // Stops both collectors from gathering further changes once the system is shut down.
  addedProducts.Deactivate();
  refreshedProducts.Deactivate();
}

bool RefreshDailyShopSystem::ShouldStock() const {
  // Purchased offers still count, since a sale only flags them. Buying everything therefore brings
  // no new stock before the refresh.
  return ContextsExtensions::GetEntityWithUniqueId(metaContext, DailyShopExtensions::kDailyShopProductId) &&
         offers.count() == 0;
}

void RefreshDailyShopSystem::CreateProducts() {
  std::vector<std::pair<std::string, double>> candidates;
  if (candidates.empty()) return;

  const size_t count = std::min(candidates.size(), kMaxOffers);
  for (size_t i = 0; i < count; ++i) {
    const auto [id, amount] = RndUtil::RandomPop(candidates);
    metaContext.CreateEntity().AddDailyShopProduct(id, amount);
  }
}
