// The player's items on screen: the collection, one item's card, and the slot of the equipped one.
#pragma once

#include <string>
#include <vector>

#include "ecs/meta.h"
#include "ecs/records/config_rows.h"
#include "framework/ui/view_model.h"
#include "host/draw/sprite.h"

// Turns the state of item entities into values the interface can bind to, at three scales. Changes
// arrive through the listener interfaces and the handlers written here pass them on. In the
// collection, a new level or an unlock on any item runs UpdateContent, while a change of pieces
// goes to a handler of its own. A card follows a single item and runs Initialize again when that
// item's level changes. The slot follows whichever item was equipped last.
class ItemsViewModel : public ViewModelBase,
                       public IMetaAnyLevelListener,
                       public IMetaAnyLockedRemovedListener,
                       public IMetaAnyPieceListener {
 public:
  static void Describe(Description<ItemsViewModel>& d);

  void Initialize(const Value& arg) override;
  void Destroy() override;
  void UpdateContent();
  // Only discovered items count.
  bool HasUpgradableItem() const;

  void OnAnyLevel(MetaEntity&, int) override { UpdateContent(); }
  void OnAnyLockedRemoved(MetaEntity&) override { UpdateContent(); }
  void OnAnyPiece(MetaEntity& entity, int value) override;

 private:
  MetaEntityRef listenerEntity;

  std::vector<MetaEntityRef> items;
  int totalItemCount = 0;
  int discoveredItemCount = 0;
  std::vector<MetaEntityRef> dungeonRecommendedItems;
  bool hasUpgradeItems = false;
};

// Takes an item's meta entity, or nothing for an empty card. Whether the gold covers the upgrade follows
// every change of the balance.
class ItemViewModel : public ViewModelBase,
                      public IEquippedListener,
                      public IEquippedRemovedListener,
                      public IMetaLevelListener,
                      public IAnyCurrencyListener {
 public:
  static void Describe(Description<ItemViewModel>& d);

  void Initialize(const Value& arg) override;
  void Destroy() override;

  void EquipItem();
  // Without the gold, it opens the shop.
  void UpgradeButton();
  void OpenInfoPopup();
  // Shows the pieces of the last upgrade draining from the bar.
  Routine AnimateUpgrade();

  // The flag is read from the entity, not assumed from the event, which is why OnEquippedRemoved
  // can use this same handler for the opposite change.
  void OnEquipped(MetaEntity& entity) override { Announce("IsEquipped", isEquipped, entity.isEquipped()); }
  void OnEquippedRemoved(MetaEntity& entity) override { OnEquipped(entity); }
  // The card is rebuilt from the item it already holds, so Initialize has to work on a card in use
  // as well as on a new one.
  void OnLevel(MetaEntity&, int) override { Initialize(item); }
  void OnAnyCurrency(MetaEntity&, double) override;

 private:
  void ShowIdentity(const ConfigEntity& config);
  void ShowProgress();
  void ShowFigures(const ConfigEntity& config);
  void ShowLocked();

  bool isAbleToShowRecommended = false;
  bool isInitialized = false;
  MetaEntityRef item;
  MetaEntityRef currencyListener;

  bool hasItem = false;
  bool isUnlocked = false;
  std::string name;
  std::string description;
  SpriteRef image;
  ItemRarity rarity = ItemRarity::Common;
  Color rarityColor;
  SpriteRef frameImage;
  std::string statName;
  SpriteRef statImage;
  bool isRecommended = false;

  bool isEquipped = false;
  int level = 0;
  bool isMaxedOut = false;
  int requiredPieces = 0;
  int currentPiece = 0;
  bool isUpgradable = false;
  std::string upgradePrice;
  bool canAffordUpgrade = false;
  SpriteRef backgroundRaritySprite;

  // These figures are text for the screen; a calculation has to start from the item and its
  // configuration.
  std::string oldDamage;
  std::string currentDamage;
  std::string nextDamage;
  std::string upgradeDamageDifference;
  std::string critChance;
  std::string attackSpeed;
};

// Hears only of items being equipped. An item that loses the mark changes nothing through this
// listener; the slot moves on when another item gets it.
class EquippedItemViewModel : public ViewModelBase, public IAnyEquippedListener {
 public:
  static void Describe(Description<EquippedItemViewModel>& d);

  void Initialize(const Value& arg) override;
  void Destroy() override;
  void OnAnyEquipped(MetaEntity& entity) override { Announce("EquppedItem", equippedItem, entity); }

 private:
  MetaEntityRef listenerEntity;
  MetaEntityRef equippedItem;
};
