/*
 * Keeps the rules for granting, levelling and using items. The state lives on the meta entity and
 * the limits in the config of the same id. A level is used directly as an index into the config's
 * lists, so an entry tells what it takes to leave that level.
 */
#include "meta/items/item_extensions.h"

#include <limits>

#include "base/math.h"
#include "core/config/config_manager.h"
#include "core/game_services.h"
#include "core/handlers/analytics_handler_service.h"
#include "ecs/config.h"
#include "ecs/meta.h"

namespace {

constexpr float kPunchSeconds = 0.8f;
constexpr float kPunchCooldownSeconds = 0.2f;

const ItemConfigComponent& ConfigOf(const std::string& id) { return ConfigManager::GetConfig(id)->itemConfig(); }
const ItemConfigComponent& ConfigOf(const MetaEntity& item) { return ConfigOf(item.uniqueId().id); }

bool HasNextLevel(const MetaEntity* item) { return item && item->isItem() && !ItemExtensions::IsItemMaxedOut(item); }

// Sets the level before the event is sent, since the event reports it. The locked flag is left for
// the caller to clear.
void Unlock(MetaEntity& item) {
  const std::string& id = item.uniqueId().id;
  item.ReplaceLevel(ConfigManager::GetConfig(id)->itemRarityConfig().startLevel);
  item.SetRecentlyUnlocked(true);
  GameServices::AnalyticsHandler().SendUnlockItemEvent(id, item.level().value);
}

}  // namespace

void ItemExtensions::AddItem(MetaContext& meta, const std::string& id, int amount) {
  const MetaEntityPtr item = ContextsExtensions::GetEntityWithUniqueId(meta, id);
  if (!item) {
    MetaEntity& found = meta.CreateEntity();
    found.SetItem(true);
    found.AddUniqueId(id);
    found.AddPiece(amount);
    found.AddLevel(1);
    return;
  }

  if (item->isLocked()) Unlock(*item);
  // Added as doubles and then cast with saturation, so a huge grant stops at the largest int
  // instead of overflowing.
  item->ReplacePiece(SaturatingCast(static_cast<double>(item->piece().value) + amount));
  item->SetLocked(false);
  if (!meta.isEquipped()) item->SetEquipped(true);
}

double ItemExtensions::GetUpgradePrice(const MetaEntity* item) {
  // A level that its item's data gives no price for cannot be bought, like one beyond the last.
  const std::vector<int>& prices = ConfigOf(*item).upgradePrices;
  if (!HasNextLevel(item) || item->level().value >= std::ssize(prices)) return std::numeric_limits<double>::max();
  return prices.at(item->level().value);
}

int ItemExtensions::GetTotalRequiredPiece(const MetaEntity* item) {
  // The 0 is a mere filler: without a next level the other overload returns before it looks at the
  // level.
  return GetTotalRequiredPiece(item, HasNextLevel(item) ? item->level().value : 0);
}

int ItemExtensions::GetTotalRequiredPiece(const MetaEntity* item, int level) {
  return HasNextLevel(item) ? ConfigOf(*item).requiredPieces.at(level) : std::numeric_limits<int>::max();
}

// With five entries in requiredPieces, level 3 can still rise and level 4 is the last. Null or a
// non-item gives false, so callers that need a next level ask HasNextLevel.
bool ItemExtensions::IsItemMaxedOut(const MetaEntity* item) {
  // A saved level may lie beyond a list that has become shorter since.
  return item && item->isItem() && item->level().value + 1 >= std::ssize(ConfigOf(*item).requiredPieces);
}

bool ItemExtensions::CanUpgradeItem(const MetaEntity* item) {
  return HasNextLevel(item) && item->piece().value >= GetTotalRequiredPiece(item);
}

// A locked item counts too, as only the existence of its entity is tested.
bool ItemExtensions::IsItemDiscovered(MetaContext& meta, const std::string& id) {
  return ContextsExtensions::GetEntityWithUniqueId(meta, id) != nullptr;
}

std::string ItemExtensions::GetFirstItemFromStatType(MetaContext& meta, const std::string& statType) {
  for (MetaEntity& item : meta.GetEntities(MetaMatcher::Item)) {
    if (ConfigOf(item).statType == statType) return item.uniqueId().id;
  }
  return "";
}

float ItemExtensions::GetItemAttackDuration(const std::string& itemId) {
  if (itemId.empty()) return kPunchSeconds;
  const ItemConfigComponent& config = ConfigOf(itemId);
  // The multiplier is a speed, so it divides: 1.2 seconds at 1.5 take 0.8.
  return config.animDuration / config.attackSpeedMultiplier;
}

float ItemExtensions::GetItemAttackCooldownDuration(const std::string& itemId) {
  if (itemId.empty()) return kPunchCooldownSeconds;
  const ItemConfigComponent& config = ConfigOf(itemId);
  return config.animCooldownDuration / config.attackSpeedMultiplier;
}

std::string ItemExtensions::GetItemAnimation(const std::string& itemId) {
  return itemId.empty() ? "punch" : ConfigOf(itemId).animationClip;
}
