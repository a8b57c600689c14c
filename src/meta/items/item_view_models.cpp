/*
 * Feeds the item screens: the ranked lists with their counters, the card of one item, and the item
 * now equipped. The models read the meta entities and configs, and listeners tell them when to
 * look again. A card acts on the game by flags: equipping moves the equipped flag, and upgrading
 * takes the gold and then sets the upgrade flag. The card itself does not raise the level or take
 * pieces.
 */
#include "meta/items/item_view_models.h"

#include <algorithm>
#include <tuple>

#include "base/math.h"
#include "core/config/config_manager.h"
#include "core/constants.h"
#include "ecs/config.h"
#include "framework/utils/color_utils.h"
#include "framework/utils/dbg.h"
#include "framework/utils/number_extensions.h"
#include "host/animation/tween.h"
#include "meta/currencies/currency_extensions.h"
#include "meta/items/item_extensions.h"
#include "ui/kit/sprite_loader.h"
#include "ui/kit/ui_helper.h"
#include "ui/kit/ui_views.h"

using Constants::Currency::GOLD;

namespace {

constexpr float kDrainDelaySeconds = 0.15f;
constexpr float kDrainSeconds = 0.5f;

MetaContext& Meta() { return Contexts::sharedInstance().meta; }
const ConfigEntity& ConfigOf(const MetaEntity& item) { return *ConfigManager::GetConfig(item.uniqueId().id); }

// Greatest key first; items with equal keys keep their order.
template <class Key>
std::vector<MetaEntityRef> Ranked(const MetaEntities& items, Key key) {
  std::vector<MetaEntityRef> ranked(items.begin(), items.end());
  std::ranges::stable_sort(ranked, [key](const auto& a, const auto& b) { return key(*a) > key(*b); });
  return ranked;
}

MetaEntities DiscoveredItems() {
  return Meta().GetEntities(MetaMatcher::AllOf(MetaMatcher::Item, MetaMatcher::Discovered));
}

// A rarity without an entry in the table is shown in white.
Color ColorOf(ItemRarity rarity) {
  const std::string* hex = FindValue(Constants::Level::RarityColors, rarity);
  return ColorUtils::HexToColor(hex ? *hex : "FFFFFF");
}

// Turns a multiplier into its distance from 1: 1.25 gives 25 and 0.9 gives -10.
int BonusPercent(float multiplier) { return RoundToInt((multiplier - 1) * 100); }
std::string PercentText(double percent) { return NumberExtensions::FormatNumber(percent) + "%"; }
// The sign is written separately, so the number goes in without it: -10 becomes a minus and the
// text for 10. Zero gets no sign.
std::string SignedPercentText(double percent) {
  return (percent > 0 ? "+" : percent < 0 ? "-" : "") + PercentText(std::abs(percent));
}

}  // namespace

void ItemsViewModel::Describe(Description<ItemsViewModel>& d) {
  d.Base<ViewModelBase>();
  d.Property("Items", &ItemsViewModel::items);
  d.Property("TotalItemCount", &ItemsViewModel::totalItemCount);
  d.Property("DiscoveredItemCount", &ItemsViewModel::discoveredItemCount);
  d.Property("DungeonRecommendedItems", &ItemsViewModel::dungeonRecommendedItems);
  d.Property("HasUpgradeItems", &ItemsViewModel::hasUpgradeItems);
}

void ItemsViewModel::Initialize(const Value&) {
  UpdateContent();
  // A repeated Initialize refreshes the content but keeps the existing listeners, so changes are
  // not reported twice.
  if (!listenerEntity) {
    listenerEntity = Meta().CreateEntity();
    listenerEntity->AddMetaAnyLevelListener(this);
    listenerEntity->AddMetaAnyLockedRemovedListener(this);
    listenerEntity->AddMetaAnyPieceListener(this);
  }
  Announce("HasUpgradeItems", hasUpgradeItems, HasUpgradableItem());
}

void ItemsViewModel::Destroy() {
  if (listenerEntity) listenerEntity->Destroy();
}

void ItemsViewModel::UpdateContent() {
  // Tuples compare from left to right and true ranks above false: unlocked items come first, and
  // among equals the discovered ones.
  const auto standing = [](const MetaEntity& item) { return std::tuple(!item.isLocked(), item.isDiscovered()); };
  // The recommendation decides first, then the rarity, and being unlocked only breaks ties. Items
  // without a recommendation count as 0.
  const auto recommendation = [](const MetaEntity& item) {
    return std::tuple(item.hasRecommended() ? item.recommended().value : 0, ConfigOf(item).itemRarityConfig().value,
                      !item.isLocked());
  };
  // The figure announced as DiscoveredItemCount is the number of items that are not locked. The
  // discovered flag plays no part in it.
  const auto unlockedCount = Meta().GetGroup(MetaMatcher::AllOf(MetaMatcher::Item).NoneOf(MetaMatcher::Locked)).count();

  Announce("Items", items, Ranked(Meta().GetEntities(MetaMatcher::Item), standing));
  // Reads the list stored by the line before, so the two must stay in this order.
  Announce("TotalItemCount", totalItemCount, static_cast<int>(items.size()));
  Announce("DiscoveredItemCount", discoveredItemCount, unlockedCount);
  Announce("DungeonRecommendedItems", dungeonRecommendedItems, Ranked(DiscoveredItems(), recommendation));
}

bool ItemsViewModel::HasUpgradableItem() const {
  // Only discovered items are considered, so an item without that flag does not raise the mark
  // even if its pieces suffice.
  for (MetaEntity& item : DiscoveredItems()) {
    if (ItemExtensions::CanUpgradeItem(&item)) return true;
  }
  return false;
}

void ItemsViewModel::OnAnyPiece(MetaEntity&, int) {
  Announce("HasUpgradeItems", hasUpgradeItems, HasUpgradableItem());
  UpdateContent();
}

void ItemViewModel::Describe(Description<ItemViewModel>& d) {
  d.Base<ViewModelBase>();
  d.Field("isAbleToShowRecommended", &ItemViewModel::isAbleToShowRecommended);
  d.Property("HasItem", &ItemViewModel::hasItem);
  d.Property("IsUnlocked", &ItemViewModel::isUnlocked);
  d.Property("Name", &ItemViewModel::name);
  d.Property("Description", &ItemViewModel::description);
  d.Property("Image", &ItemViewModel::image);
  d.Property("Rarity", &ItemViewModel::rarity);
  d.Property("RarityColor", &ItemViewModel::rarityColor);
  d.Property("FrameImage", &ItemViewModel::frameImage);
  d.Property("StatName", &ItemViewModel::statName);
  d.Property("StatImage", &ItemViewModel::statImage);
  d.Property("IsRecommended", &ItemViewModel::isRecommended);
  d.Property("IsEquipped", &ItemViewModel::isEquipped);
  d.Property("Level", &ItemViewModel::level);
  d.Property("IsMaxedOut", &ItemViewModel::isMaxedOut);
  d.Property("RequiredPieces", &ItemViewModel::requiredPieces);
  d.Property("CurrentPiece", &ItemViewModel::currentPiece);
  d.Property("IsUpgradable", &ItemViewModel::isUpgradable);
  d.Property("UpgradePrice", &ItemViewModel::upgradePrice);
  d.Property("CanAffordUpgrade", &ItemViewModel::canAffordUpgrade);
  d.Property("BackgroundRaritySprite", &ItemViewModel::backgroundRaritySprite);
  d.Property("OldDamage", &ItemViewModel::oldDamage);
  d.Property("CurentDamage", &ItemViewModel::currentDamage);
  d.Property("NextDamage", &ItemViewModel::nextDamage);
  d.Property("UpgradeDamageDifference", &ItemViewModel::upgradeDamageDifference);
  d.Property("CritChance", &ItemViewModel::critChance);
  d.Property("AttackSpeed", &ItemViewModel::attackSpeed);
  d.Handler("EquipItem", &ItemViewModel::EquipItem);
  d.Handler("UpgradeButton", &ItemViewModel::UpgradeButton);
  d.Handler("OpenInfoPopup", &ItemViewModel::OpenInfoPopup);
}

void ItemViewModel::Initialize(const Value& arg) {
  // An argument without an entity is allowed and gives an empty card: HasItem is false and the
  // rest is left alone.
  const auto* given = arg.As<MetaEntityRef>();
  item = given ? *given : MetaEntityRef();
  Announce("HasItem", hasItem, item != nullptr);
  if (!item) return;

  // The listeners are added once until Destroy resets the flag, while the figures below are
  // announced at each call.
  if (!std::exchange(isInitialized, true)) {
    item->AddEquippedListener(this);
    item->AddEquippedRemovedListener(this);
    item->AddMetaLevelListener(this);
    currencyListener = Meta().CreateEntity();
    currencyListener->AddAnyCurrencyListener(this);
  }

  const ConfigEntity& config = ConfigOf(*item);
  // Must come first: it stores isUnlocked, which decides the branch below, and the rarity that
  // ShowProgress uses for the background.
  ShowIdentity(config);
  if (!isUnlocked) return ShowLocked();
  ShowProgress();
  ShowFigures(config);
}

void ItemViewModel::ShowIdentity(const ConfigEntity& config) {
  Announce("IsUnlocked", isUnlocked, !item->isLocked());
  Announce("Name", name, config.info().name);
  Announce("Description", description, config.info().description);
  Announce("Image", image, SpriteLoader::GetSprite(config.info().image));
  Announce("Rarity", rarity, config.itemRarityConfig().value);
  Announce("RarityColor", rarityColor, ColorOf(rarity));
  Announce("FrameImage", frameImage, SpriteLoader::GetSprite("Items#" + EnumName(rarity)));

  // A keepsake belongs to no stat.
  const std::string& statId = config.itemConfig().statType;
  const InfoComponent* stat = statId.empty() ? nullptr : &ConfigManager::GetConfig(statId)->info();
  Announce("StatName", statName, stat ? stat->name : "");
  Announce("StatImage", statImage, stat ? SpriteLoader::GetSprite(stat->image) : SpriteRef());
  // Both are needed: the card's own setting and a recommendation on the item.
  Announce("IsRecommended", isRecommended, isAbleToShowRecommended && item->hasRecommended());
}

void ItemViewModel::ShowProgress() {
  const double price = ItemExtensions::GetUpgradePrice(item);
  Announce("IsEquipped", isEquipped, item->isEquipped());
  Announce("Level", level, item->level().value);
  // Announced before the pieces, because CurrentPiece depends on both isMaxedOut and
  // requiredPieces.
  Announce("IsMaxedOut", isMaxedOut, ItemExtensions::IsItemMaxedOut(item));
  Announce("RequiredPieces", requiredPieces, ItemExtensions::GetTotalRequiredPiece(item));
  // At the highest level the required number is the largest int. Showing the same number as owned
  // makes the two equal, as for a full bar.
  Announce("CurrentPiece", currentPiece, isMaxedOut ? requiredPieces : item->piece().value);
  Announce("IsUpgradable", isUpgradable, ItemExtensions::CanUpgradeItem(item));
  Announce("UpgradePrice", upgradePrice, UIHelper::FormatCurrency(GOLD, price));
  // At the highest level the price is the largest double, which no ordinary amount of gold covers.
  Announce("CanAffordUpgrade", canAffordUpgrade, CurrencyExtensions::CanAfford(Meta(), GOLD, price));
  Announce("BackgroundRaritySprite", backgroundRaritySprite,
           SpriteLoader::GetSprite("Rewards#Background" + EnumName(rarity)));
}

// Relies on the level and isMaxedOut that ShowProgress has stored. With multipliers 1, 1.1 and
// 1.25, an item at level 1 has an old bonus of 0, a current one of 10 and a next one of 25
// percent, so the difference is +15.
void ItemViewModel::ShowFigures(const ConfigEntity& config) {
  const ItemConfigComponent& figures = config.itemConfig();
  const auto damageAt = [&](int atLevel) {
    // A saved level may lie beyond a list that has become shorter since; an item without the list has no bonus.
    if (figures.damageMultiplier.empty()) return BonusPercent(1);
    return BonusPercent(figures.damageMultiplier.at(std::min<size_t>(atLevel, figures.damageMultiplier.size() - 1)));
  };
  const int current = damageAt(level);
  // At the highest level the next figure repeats the current one, which makes the difference zero.
  const int next = isMaxedOut ? current : damageAt(level + 1);

  // Level 0 has no level below it, so the old bonus is shown as 0 instead of reading entry -1.
  Announce("OldDamage", oldDamage, PercentText(level > 0 ? damageAt(level - 1) : 0));
  Announce("CurentDamage", currentDamage, PercentText(current));
  Announce("NextDamage", nextDamage, PercentText(next));
  Announce("UpgradeDamageDifference", upgradeDamageDifference, SignedPercentText(static_cast<double>(next) - current));
  Announce("CritChance", critChance, PercentText(RoundToInt(figures.critChance * 100)));
  Announce("AttackSpeed", attackSpeed, SignedPercentText(BonusPercent(figures.attackSpeedMultiplier)));
}

// A locked card shows zeros whatever level and pieces its entity holds.
void ItemViewModel::ShowLocked() {
  Announce("IsEquipped", isEquipped, false);
  Announce("Level", level, 0);
  Announce("CurrentPiece", currentPiece, 0);
  Announce("RequiredPieces", requiredPieces, 0);
}

void ItemViewModel::Destroy() {
  // Lets a later Initialize add its listeners again.
  isInitialized = false;
  if (const MetaEntityRef listener = std::exchange(currencyListener, {})) listener->Destroy();
  // The field is emptied before the listeners are removed, so the methods that test it treat the
  // card as empty from here on.
  const MetaEntityRef shown = std::exchange(item, {});
  if (!shown) return;

  // The entity may have lost a listener component already, so each one is checked before the
  // removal.
  if (shown->hasEquippedListener()) shown->RemoveEquippedListener(this);
  if (shown->hasEquippedRemovedListener()) shown->RemoveEquippedRemovedListener(this);
  if (shown->hasMetaLevelListener()) shown->RemoveMetaLevelListener(this);
}

// A change of currency alters only what the player can afford, so nothing else is announced. A
// locked item has no upgrade to price.
void ItemViewModel::OnAnyCurrency(MetaEntity&, double) {
  if (!item || !isUnlocked) return;
  Announce("CanAffordUpgrade", canAffordUpgrade,
           CurrencyExtensions::CanAfford(Meta(), GOLD, ItemExtensions::GetUpgradePrice(item)));
}

void ItemViewModel::EquipItem() {
  if (item->isEquipped()) return;

  // The old item gives up the flag before the new one takes it, so that at no time two items hold
  // it and equippedEntity() stays unambiguous.
  if (const MetaEntityPtr equipped = Meta().equippedEntity()) equipped->SetEquipped(false);
  item->SetEquipped(true);
}

void ItemViewModel::UpgradeButton() {
  const double price = ItemExtensions::GetUpgradePrice(item);
  const bool hasPieces = ItemExtensions::CanUpgradeItem(item);
  Dbg::Log("UpgradeButton{} {} {}", price, Value(hasPieces).ToText(), Value(item->isUpgrade()).ToText());
  // A flag that is still set means a paid upgrade is waiting to be carried out. Stopping here
  // keeps quick clicks from paying twice. An item at its highest level stops here as well, as
  // CanUpgradeItem is false for it.
  if (!hasPieces || item->isUpgrade()) return;

  // Enough pieces but too little gold leads to the gold section of the shop. Nothing is spent and
  // no upgrade is requested.
  if (!CurrencyExtensions::CanAfford(Meta(), GOLD, price)) {
    UIViews::Popup::Shop.Show([](ShopPopupProperties& properties) {
      properties.source = "item_upgrade";
      properties.category = "shop_category_golds";
    });
    return;
  }
  CurrencyExtensions::SpendCurrency(Meta(), GOLD, price);
  item->SetUpgrade(true);
}

void ItemViewModel::OpenInfoPopup() {
  // The id is copied into the callback, so filling in the popup does not depend on this card or
  // its item.
  UIViews::Popup::Item.Show([id = item->uniqueId().id](ItemPopupPropertoes& properties) { properties.itemId = id; });
}

// Plays the spent pieces running out of the bar after an upgrade. It changes only what the card
// shows, not the item.
Routine ItemViewModel::AnimateUpgrade() {
  co_await Wait::Seconds(kDrainDelaySeconds);
  // Destroy may have emptied the card during the wait.
  if (!item) co_return;

  // The level shown has risen by now, so the one below it is the level just left. After going from
  // 2 to 3 with levels still to come, this reads entry 2, the pieces that the upgrade needed.
  Announce("RequiredPieces", requiredPieces, ItemExtensions::GetTotalRequiredPiece(item, level - 1));
  // The bar starts full and the tween then takes it down to 0.
  Announce("CurrentPiece", currentPiece, requiredPieces);
  // Hides the upgrade mark while the bar drains, even if the remaining pieces would cover another
  // level.
  Announce("IsUpgradable", isUpgradable, false);
  Tweens::Between(*this, currentPiece, 0, kDrainSeconds,
                  [this](int pieces) { Announce("CurrentPiece", currentPiece, pieces); });
}

void EquippedItemViewModel::Describe(Description<EquippedItemViewModel>& d) {
  d.Base<ViewModelBase>();
  d.Property("EquppedItem", &EquippedItemViewModel::equippedItem);
}

void EquippedItemViewModel::Initialize(const Value&) {
  // An existing listener entity means that the model is already set up, so a second call changes
  // nothing.
  if (listenerEntity) return;

  listenerEntity = Meta().CreateEntity();
  listenerEntity->AddAnyEquippedListener(this);
  // The listener reports later changes only, so the item equipped at this moment is fetched here.
  // There may be none.
  Announce("EquppedItem", equippedItem, Meta().equippedEntity());
}

void EquippedItemViewModel::Destroy() {
  if (listenerEntity) listenerEntity->Destroy();
}
