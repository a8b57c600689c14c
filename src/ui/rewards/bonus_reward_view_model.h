// The extra that the reward summary offers, for diamonds or, at a price below zero, for free. It takes
// RewardsData::bonusReward, and grants each offer once.
#pragma once

#include <memory>
#include <string>

#include "ecs/meta.h"
#include "ecs/records/rewards.h"
#include "framework/ui/view_model.h"

// "IsAffordable" follows the diamonds while the offer is shown.
class BonusRewardViewModel : public ViewModelBase, public IAnyCurrencyListener {
 public:
  static void Describe(Description<BonusRewardViewModel>& d);

  void Initialize(const Value& arg) override;
  void Destroy() override;
  void OnAnyCurrency(MetaEntity&, double) override;

  // Opens the shop when the diamonds do not suffice.
  void OnDiamondClick();
  void OnRewardedClick() { Purchase(); }
  // Only items and stat tokens can be a bonus.
  void Purchase();

 private:
  bool IsTaken() const { return rewardData && rewardData == takenOffer; }
  bool CanGrant() const;

  std::shared_ptr<RewardData> rewardData;
  double price = 0;
  bool isRewarded = false;
  bool isAffordable = false;
  std::string priceString;
  std::shared_ptr<RewardData> takenOffer;
  MetaEntityRef currencyListener;
};
