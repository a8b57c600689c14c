// The record "meta_data": the saved part of the meta context. Its members, their order and the
// components in its lists are the format of players' saves.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/save/entity_serialization.h"
#include "core/save/save_service.h"
#include "ecs/fwd.h"
#include "ecs/records/player.h"

// The shop's block of the record.
struct ShopData {
  // From the shared meta context, and back into it.
  static ShopData Create();
  void Load() const;

  ComponentMapList shopProducts;
  ComponentMapList dailyShop;
  // Never written, but read when a save has one.
  std::optional<ComponentMap> dailyIapOffer;
  SharedMap<std::string, PurchasedProductData> products;
  SharedMap<std::string, std::vector<DateTime>> expiredProducts;
};
BOOST_DESCRIBE_STRUCT(ShopData, (), (shopProducts, dailyShop, dailyIapOffer, products, expiredProducts))

// The player's metrics as the record holds them, with null for what is not set.
struct SavedPlayerMetrics : PlayerMetricsData {
  void WriteJson(Json& json) const;
};
BOOST_DESCRIBE_STRUCT(SavedPlayerMetrics, (PlayerMetricsData), ())

// The members that every record has.
struct BasicMetaSaveData : GameSaveData {
  static void Describe(Description<BasicMetaSaveData>& d);

  int playerLevel = 0;
  std::optional<SavedPlayerMetrics> playerMetricsData;
  ComponentMapList currencies;
  ComponentMapList dungeonsInfo;
  ComponentMapList orders;
  ComponentMapList stats;
  SharedMap<std::string, int> bag;
  std::optional<ShopData> shopData;
};

struct MetaSaveData : BasicMetaSaveData {
  static constexpr const char* kKey = "meta_data";

  static void Describe(Description<MetaSaveData>& d);
  static MetaSaveData Create(MetaContext& meta);
  void WriteJson(Json& json) const;

  // The last member, written only when the player has any.
  ComponentMapList items;
};
