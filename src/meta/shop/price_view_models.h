// The parts of a product card that take the payment: its quantities, the button of each, and the
// button for rewarded units. A tap becomes a purchase request, which the next step carries out.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "ecs/meta.h"
#include "framework/ui/view_model.h"
#include "host/scene/authored_event.h"

struct ShopCostData;

// A product's config, and one of the quantities in which it is sold.
using ShopCurrencyOption = std::pair<ConfigEntityRef, int>;

// Takes the product's id.
class CurrencyShopProductViewModel : public ViewModelBase,
                                     public IFreePurchaseCounterListener,
                                     public IRewardedCounterListener {
 public:
  enum class FreeStatus { Free, Recharging, NotFree };
  BOOST_DESCRIBE_NESTED_ENUM(FreeStatus, Free, Recharging, NotFree)

  static void Describe(Description<CurrencyShopProductViewModel>& d);

  void Initialize(const Value& arg) override;
  void Destroy() override;

  void OnFreePurchaseCounter(MetaEntity& entity, int value) override;
  void OnRewardedCounter(MetaEntity& entity, int amount) override;

 private:
  void UpdateOptions(const ConfigEntityRef& config);
  void SetFreeState(FreeStatus state);
  void SetRemainingRewardedAmount(int amount);
  bool NoFreeButHasRewarded() const { return freeState != FreeStatus::Free && hasRewarded; }

  MetaEntityRef liveProduct;

  std::vector<ShopCurrencyOption> currencyOptions;
  ShopCurrencyOption currentOption;
  FreeStatus freeState = FreeStatus::NotFree;
  bool hasRewarded = false;
  int maxRewardedAmount = 0;
  int remainingRewardedAmount = 0;
  int watchedRewardedAmount = 0;
};

// Takes a ShopCurrencyOption. It shows whichever of that quantity's prices suits the player's balances.
class CurrencyShopProductElementViewModel : public ViewModelBase, public IAnyCurrencyListener {
 public:
  static void Describe(Description<CurrencyShopProductElementViewModel>& d);

  void Initialize(const Value& arg) override;
  void Destroy() override;

  void Purchase(bool confirmIfHardCurrency);
  void PurchaseWithConfirmation();
  void PurchaseWithRewardedVideo();

  void OnAnyCurrency(MetaEntity&, double) override { UpdateCost(); }

 private:
  void UpdateCost();
  const ShopCostData& Price() const;

  ConfigEntityRef config;
  int quantity = 0;
  int priceIndex = 0;
  MetaEntityRef listenerEntity;

  std::string currentCost;
  std::string costCurrency;
  std::string currentAmount;
  bool isHardCurrency = false;
  bool canAfford = false;
};

// The game has no advertising network, so no video is ever ready.
class RewardedVideoViewModel : public ViewModelBase, public IAnyAdFreeListener, public IAnyAdFreeRemovedListener {
 public:
  static void Describe(Description<RewardedVideoViewModel>& d);

  void Initialize(const Value& arg) override;
  void Destroy() override;

  void PlayVideo();
  // A player who sees no ads gets the reward at once.
  void Play();
  void SetRewardedType(const std::string& type) { rewardedType = type; }
  void OnRewardedVideoLoaded(const std::string&) { OnPropertyChanged("IsVideoReady"); }

  void OnAnyAdFree(MetaEntity&) override { UpdateStatus(); }
  void OnAnyAdFreeRemoved(MetaEntity&) override { UpdateStatus(); }
  void Validate(std::vector<std::string>& problems) const override { Watched.Validate(problems); }

 private:
  void UpdateStatus();

  std::string rewardedType;
  bool showConfirmationPopup = false;
  std::string confirmationPopupDescription;
  AuthoredEvent Watched;
  MetaEntityRef listenerEntity;

  bool isAdFree = false;
  bool isVideoReady = false;
};
