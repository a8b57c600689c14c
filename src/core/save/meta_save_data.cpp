/*
 * Gathers the player's progress from the meta context into one record, and puts the shop's part of
 * it back. Create chooses the entities of each list with a matcher and keeps a fixed set of
 * component classes from each. The Describe functions set the order of members in the JSON, and
 * the WriteJson functions handle what may be null or missing. Loading the shop also fits its
 * products to the present configuration, since a save can be older than the data.
 */
#include "core/save/meta_save_data.h"

#include <nlohmann/json.hpp>

#include "core/config/config_manager.h"
#include "ecs/config.h"
#include "ecs/meta.h"

using EntitySerializationExtensions::DeserializeEntity;
using EntitySerializationExtensions::DeserializeGroup;

namespace {

// The matcher decides which entities are saved, the template arguments what is kept of each. A
// component that is not named in the call is dropped from the save without notice, so a new one
// that must survive a restart has to be added there.
template <class... Components>
ComponentMapList Saved(MetaContext& meta, const EntityMatcher<MetaEntity>& matcher) {
  return EntitySerializationExtensions::ToComponentMapList(meta.GetGroup(matcher), OnlyComponents<Components...>());
}

// The configuration may have changed since the product was saved.
void FitToConfig(MetaEntity& product) {
  // The order matters: uniqueId() may only be read once the component is known to be there.
  if (!product.hasUniqueId() || !ConfigManager::HasConfig(product.uniqueId().id)) {
    product.Destroy();
    return;
  }
  const ConfigEntity& config = *ConfigManager::GetConfig(product.uniqueId().id);
  // Both halves are needed: a product may have no timed configuration at all, or one without a
  // refresh schedule. Either way a saved RefreshingShopProduct is taken off below. The reverse is
  // not done here: a product that has gained a schedule gets no component from this.
  const bool refreshes = config.hasTimedShopProductConfig() && config.timedShopProductConfig().refreshCronExpression;
  if (!refreshes && product.hasRefreshingShopProduct()) product.RemoveRefreshingShopProduct();
}

}  // namespace

ShopData ShopData::Create() {
  MetaContext& meta = Contexts::sharedInstance().meta;
  ShopData data;
  data.shopProducts =
      Saved<ShopProductComponent, UniqueIdComponent, TimedShopProductComponent, RefreshingShopProductComponent,
            RewardedCounterComponent, RewardedRefreshTimeComponent, FreePurchaseCounterComponent>(
          meta, MetaMatcher::ShopProduct);
  data.dailyShop =
      Saved<DailyShopProductComponent, DailyShopProductPurchasedComponent>(meta, MetaMatcher::DailyShopProduct);
  // Without the component both maps stay null, and Load turns null into empty maps.
  if (meta.hasPurchasedProducts()) {
    data.products = meta.purchasedProducts().products;
    data.expiredProducts = meta.purchasedProducts().expiredProducts;
  }
  return data;
}

void ShopData::Load() const {
  MetaContext& meta = Contexts::sharedInstance().meta;
  // Every product is rebuilt before the first is checked, so the ones to be destroyed stand in the
  // context beside the others until their turn.
  for (MetaEntity& product : DeserializeGroup(meta, shopProducts)) FitToConfig(product);
  // These entries go in as saved; only shopProducts are fitted to the configuration.
  DeserializeGroup(meta, dailyShop);
  if (dailyIapOffer) DeserializeEntity(meta, *dailyIapOffer);
  meta.SetPurchasedProducts(products ? products : MakeMap<std::string, PurchasedProductData>(),
                            expiredProducts ? expiredProducts : MakeMap<std::string, std::vector<DateTime>>());
}

void SavedPlayerMetrics::WriteJson(Json& json) const {
  Json fields;
  ::WriteJson<PlayerMetricsData>(*this, fields);
  // An empty text counts as not set: a userName of "" is written as null.
  if (userName.empty()) fields["userName"] = nullptr;
  if (currentDungeonId.empty()) fields["currentDungeonId"] = nullptr;

  // Every reward popup sets its own record before anything reads it, so none is kept.
  json = Json::object({{"currentRewardsData", nullptr}});
  // Merged last, so a described member named currentRewardsData would replace the null above.
  json.update(fields);
}

void BasicMetaSaveData::Describe(Description<BasicMetaSaveData>& d) {
  d.Field("playerLevel", &BasicMetaSaveData::playerLevel);
  d.Field("playerMetricsData", &BasicMetaSaveData::playerMetricsData);
  d.Field("currencies", &BasicMetaSaveData::currencies);
  d.Field("dungeonsInfo", &BasicMetaSaveData::dungeonsInfo);
  d.Field("orders", &BasicMetaSaveData::orders);
  d.Field("stats", &BasicMetaSaveData::stats);
  d.Field("bag", &BasicMetaSaveData::bag);
  d.Field("shopData", &BasicMetaSaveData::shopData);
  d.Base<GameSaveData>();
}

void MetaSaveData::Describe(Description<MetaSaveData>& d) {
  // The base comes first here, the other way round from BasicMetaSaveData, so that items follows
  // even appVersion and date.
  d.Base<BasicMetaSaveData>();
  d.Field("items", &MetaSaveData::items);
}

void MetaSaveData::WriteJson(Json& json) const {
  ::WriteJson<BasicMetaSaveData>(*this, json);
  if (!items.empty()) ::WriteJson(items, json["items"]);
}

MetaSaveData MetaSaveData::Create(MetaContext& meta) {
  MetaSaveData record;
  record.currencies =
      Saved<CurrencyComponent, CurrencyRechargeComponent, UniqueIdComponent, ExtraEnergyRechargeComponent,
            InfiniteCurrencyComponent, ExtraRechargeLimitComponent>(meta, MetaMatcher::Currency);
  record.orders = Saved<UniqueIdComponent, RichTraderComponent, PlantOrderComponent, ProductOrderComponent,
                        CustomerOrderComponent, OrderComponent>(meta, MetaMatcher::CustomerOrder);
  record.dungeonsInfo = Saved<OrderObjectiveComponent, CurrentDungeonComponent>(meta, MetaMatcher::OrderObjective);
  record.stats = Saved<UniqueIdComponent, StatComponent, HeroStatComponent, DroneStatComponent, LevelComponent>(
      meta, MetaMatcher::Stat);
  // Read from the shared context, whatever meta is. The caller must pass that same context, as
  // SaveService::SaveMeta does, or the record would mix two states.
  record.shopData = ShopData::Create();
  record.items =
      Saved<ItemComponent, UniqueIdComponent, PieceComponent, LevelComponent, EquippedComponent, LockedComponent>(
          meta, MetaMatcher::Item);

  if (meta.hasPlayerMetrics()) record.playerMetricsData = SavedPlayerMetrics{meta.playerMetrics().data};
  // The bag is an empty map when the context has none, while the metrics stay unset and the level
  // stays 0.
  record.bag = meta.hasBag() ? meta.bag().ores : MakeMap<std::string, int>();
  if (meta.hasPlayerLevel()) record.playerLevel = meta.playerLevel().currentLevel;
  return record;
}
