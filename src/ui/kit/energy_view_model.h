// The offer to refill the energy, for a price or for watching a video.
#pragma once

#include <string>

#include "ecs/meta.h"
#include "framework/ui/view_model.h"

class EnergyViewModel : public ViewModelBase, public IAnyCurrencyListener {
 public:
  static void Describe(Description<EnergyViewModel>& d);

  void Initialize(const Value& arg) override;
  void Destroy() override;
  void OnAnyCurrency(MetaEntity&, double) override { UpdateAffordability(); }

  const std::string& RefillCost() const { return refillCost; }
  int AdRewardAmount() const { return adRewardAmount; }
  // Follows the balance of the price's currency.
  bool CanAffordRefill() const { return canAffordRefill; }

  // Opens the shop when the player cannot pay.
  void Refill();
  // The game has no videos to show.
  void WatchAd() {}
  void OnReward(bool isWatched);

 private:
  void UpdateAffordability();

  std::string refillCost;
  int adRewardAmount = 0;
  bool canAffordRefill = false;
  MetaEntityRef currencyListener;
};
