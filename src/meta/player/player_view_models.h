// The player's level bar, and the price tag of an object in the world.
#pragma once

#include <cstdint>
#include <string>

#include "ecs/meta.h"
#include "framework/ui/view_model.h"

// Takes no argument.
class PlayerLevelViewModel : public ViewModelBase, public IPlayerLevelListener, public ICurrencyListener {
 public:
  static void Describe(Description<PlayerLevelViewModel>& d);

  void Initialize(const Value& arg) override;
  void Destroy() override;
  void OnPlayerLevel(MetaEntity& entity, int currentLevel) override;
  void OnCurrency(MetaEntity& entity, double amount) override;

  int64_t Level() const { return level; }
  // At the last level the bar is full, whatever the xp.
  double XpAmount() const { return xpAmount; }
  double MaxXpAmount() const { return maxXpAmount; }
  bool IsMaxedOut() const { return isMaxedOut; }

 private:
  void UpdateMaxedOut();

  MetaEntityRef levelEntity;
  MetaEntityRef xpEntity;
  int64_t level = 0;
  double xpAmount = 0;
  double maxXpAmount = 0;
  bool isMaxedOut = false;
};

// Takes the GameEntityRef of an object that is for sale. "OnPurchase" buys it with gold.
class PurchasableViewController : public ViewModelBase, public IAnyCurrencyListener {
 public:
  static void Describe(Description<PurchasableViewController>& d);

  void Initialize(const Value& arg) override;
  void Destroy() override { Reset(); }
  void Reset();
  void OnAnyCurrency(MetaEntity&, double) override { UpdateContent(); }
  void OnPurchase();

  bool CanShow() const { return canShow; }
  bool CanPurchase() const { return canPurchase; }
  double PurchaseCost() const { return purchaseCost; }
  const std::string& PurchaseText() const { return purchaseText; }

 private:
  void UpdateContent();

  GameEntityRef gameEntity;
  MetaEntityRef listener;
  bool canShow = false;
  bool canPurchase = false;
  double purchaseCost = 0;
  std::string purchaseText;
};
