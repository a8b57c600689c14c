/*
 * Reads an order's demands and weighs them against the bag. Both the gold reward and the
 * completion check start from GetOrderRequirements, so they work with the same amounts.
 */
#include "meta/orders/order_extensions.h"

#include "core/config/config_manager.h"
#include "dungeon/ore/player_bag_extensions.h"
#include "ecs/config.h"
#include "ecs/meta.h"

namespace {

int64_t TotalOre(MetaContext& meta) {
  int64_t total = 0;
  // Without a bag the total is 0, which covers no requirement, since amounts start at 1.
  if (!meta.hasBag()) return total;
  for (const auto& [id, count] : Require(meta.bag().ores, "The warehouse")) total += count;
  return total;
}

}  // namespace

namespace OrderExtensions {

OrderRequirements GetOrderRequirements(const OrderComponent& order) {
  OrderRequirements requirements;
  if (!order.requirements) return requirements;

  for (const auto& [id, amount] : *order.requirements) {
    // The lookup logs an ore that the configuration does not know.
    if (id != kAllMaterials) ConfigManager::GetConfig(id);
    requirements[id] = std::max(amount, 1);
  }
  return requirements;
}

double GetOrderGoldReward(const MetaEntity& order) {
  double gold = 0;
  for (const auto& [id, amount] : GetOrderRequirements(order.order())) {
    // An id without configuration adds no gold. Three pieces of an ore with a sellValue of 20 add
    // 60.
    if (ConfigManager::HasConfig(id)) gold += ConfigManager::GetConfig(id)->oreConfig().sellValue * amount;
  }
  return gold;
}

bool IsAllRequirementsSatisfied(const OrderRequirements& requirements) {
  MetaContext& meta = Contexts::sharedInstance().meta;
  for (const auto& [id, amount] : requirements) {
    // Each requirement is held against the whole bag: 10 ore, 5 of them iron, cover both "any 10"
    // and "5 iron".
    const bool isCovered =
        id == kAllMaterials ? TotalOre(meta) >= amount : PlayerBagExtensions::HasOre(meta, id, amount);
    if (!isCovered) return false;
  }
  return true;
}

bool CanComplete(const MetaEntity& order) { return IsAllRequirementsSatisfied(GetOrderRequirements(order.order())); }

}  // namespace OrderExtensions
