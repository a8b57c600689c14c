/*
 * Connects two widgets to the meta context. Both subscribe to changes in Initialize and then push
 * the present state once by hand, so the view is filled before the first event. After that the
 * listeners keep the fields current, and Announce passes the changes on by property name.
 */
#include "meta/player/player_view_models.h"

#include "core/config/config_manager.h"
#include "core/constants.h"
#include "ecs/config.h"
#include "ecs/game.h"
#include "meta/currencies/currency_extensions.h"
#include "meta/player/player_level_extensions.h"

using Constants::Currency::GOLD;

// Announce and OnPropertyChanged use these same strings, so a property has to be renamed in both
// places.
void PlayerLevelViewModel::Describe(Description<PlayerLevelViewModel>& d) {
  d.Base<ViewModelBase>();
  d.Property("Level", &PlayerLevelViewModel::Level);
  d.Property("XpAmount", &PlayerLevelViewModel::XpAmount);
  d.Property("MaxXpAmount", &PlayerLevelViewModel::MaxXpAmount);
  d.Property("IsMaxedOut", &PlayerLevelViewModel::IsMaxedOut);
}

void PlayerLevelViewModel::Initialize(const Value&) {
  // Drops the subscriptions of an earlier Initialize, so that a repeated call does not register
  // this listener twice.
  Destroy();
  levelEntity = Contexts::sharedInstance().meta.playerLevelEntity();
  xpEntity = ConfigManager::GetMetaEntity(Constants::Currency::XP);
  levelEntity->AddPlayerLevelListener(this);
  xpEntity->AddCurrencyListener(this);

  OnPlayerLevel(*levelEntity, levelEntity->playerLevel().currentLevel);
  OnCurrency(*xpEntity, xpEntity->currency().amount);
}

void PlayerLevelViewModel::Destroy() {
  // The listener component is checked first because removal needs it to be present on the entity.
  if (levelEntity && levelEntity->hasPlayerLevelListener()) levelEntity->RemovePlayerLevelListener(this);
  if (xpEntity && xpEntity->hasCurrencyListener()) xpEntity->RemoveCurrencyListener(this);
  levelEntity = nullptr;
  xpEntity = nullptr;
}

void PlayerLevelViewModel::OnPlayerLevel(MetaEntity&, int currentLevel) {
  Announce("Level", level, currentLevel);
  UpdateMaxedOut();
}

void PlayerLevelViewModel::OnCurrency(MetaEntity&, double amount) {
  const int currentLevel = Contexts::sharedInstance().meta.playerLevel().currentLevel;
  // Has to be set before UpdateMaxedOut, which copies it over the xp at the last level: 30 of 100
  // then shows as 100 of 100.
  maxXpAmount = PlayerLevelExtensions::GetRequiredXpToLevelUp(currentLevel);
  Announce("XpAmount", xpAmount, amount);
  OnPropertyChanged("MaxXpAmount");
  UpdateMaxedOut();
}

void PlayerLevelViewModel::UpdateMaxedOut() {
  Announce("IsMaxedOut", isMaxedOut, PlayerLevelExtensions::IsLevelMaxed());
  if (isMaxedOut) Announce("XpAmount", xpAmount, maxXpAmount);
}

void PurchasableViewController::Describe(Description<PurchasableViewController>& d) {
  d.Base<ViewModelBase>();
  d.Property("CanShow", &PurchasableViewController::CanShow);
  d.Property("CanPurchase", &PurchasableViewController::CanPurchase);
  d.Property("PurchaseCost", &PurchasableViewController::PurchaseCost);
  d.Property("PurchaseText", &PurchasableViewController::PurchaseText);
  d.Handler("OnPurchase", &PurchasableViewController::OnPurchase);
}

void PurchasableViewController::Initialize(const Value& arg) {
  // The listener doubles as the mark of a finished Initialize. A call without an entity leaves it
  // unset, so a later call can still supply one.
  if (listener) return;

  gameEntity = arg.HasValue() ? arg.Get<GameEntityRef>() : nullptr;
  if (!gameEntity) return;

  listener = Contexts::sharedInstance().meta.CreateEntity();
  listener->AddAnyCurrencyListener(this);

  const PurchasableConfigComponent& config = ConfigManager::GetConfig(*gameEntity)->purchasableConfig();
  Announce("PurchaseCost", purchaseCost, config.purchaseCost);
  Announce("PurchaseText", purchaseText, config.purchaseText);
  // Comes after the price is stored, because it compares the player's gold with purchaseCost.
  UpdateContent();
}

void PurchasableViewController::Reset() {
  if (listener) listener->Destroy();
}

void PurchasableViewController::UpdateContent() {
  // Gold equal to the price is enough.
  Announce("CanPurchase", canPurchase,
           purchaseCost <= CurrencyExtensions::GetCurrency(Contexts::sharedInstance().meta, GOLD));
}

void PurchasableViewController::OnPurchase() {
  MetaContext& meta = Contexts::sharedInstance().meta;
  // A sold object has lost this component, so a second tap returns here before any gold is spent.
  if (!gameEntity || !gameEntity->hasPurchasable()) return;
  if (!CurrencyExtensions::CanAfford(meta, GOLD, purchaseCost)) return;

  CurrencyExtensions::SpendCurrency(meta, GOLD, purchaseCost);
  gameEntity->RemovePurchasable();
  Announce("CanShow", canShow, false);
}
