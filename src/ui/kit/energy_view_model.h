// The offer to refill the energy, for a price or for watching a video.
#pragma once

#include <string>

#include "framework/ui/view_model.h"

class EnergyViewModel : public ViewModelBase {
 public:
  static void Describe(Description<EnergyViewModel>& d);

  void Initialize(const Value& arg) override;

  const std::string& RefillCost() const { return refillCost; }
  int AdRewardAmount() const { return adRewardAmount; }

  // Opens the shop when the player cannot pay.
  void Refill();
  // The game has no videos to show.
  void WatchAd() {}
  void OnReward(bool isWatched);

 private:
  std::string refillCost;
  int adRewardAmount = 0;
};
