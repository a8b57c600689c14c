// What one or more reward scripts granted, in the form that popups and flying icons show.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/collections.h"

class FlyingObjectData;

struct RewardData {
  std::string id;
  double amount = 0;
  // The icons that the interface has sent flying for this reward.
  std::vector<std::shared_ptr<FlyingObjectData>> flyingObjects;
};

struct RewardsData {
  // A reward may stand both in a map and in `allRewards`, as the same object.
  using RewardsById = OrderedMap<std::string, std::shared_ptr<RewardData>>;

  bool HasAnyReward() const { return !allRewards.empty(); }
  std::vector<std::shared_ptr<RewardData>> GetRewardsList() const;

  RewardsById currencies;
  RewardsById statTokens;
  RewardsById trainingCards;
  RewardsById items;
  RewardsById materials;
  // Every row in the order it was added.
  std::vector<std::pair<std::string, std::shared_ptr<RewardData>>> allRewards;
  OrderedMap<std::string, double> taskSetPoints;
  OrderedMap<std::string, double> totalDict;
  // The extra on offer, null when there is none, and its price. Below zero it is a rewarded offer.
  std::pair<std::shared_ptr<RewardData>, double> bonusReward;
  std::string chestId;
};
