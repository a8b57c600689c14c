// The plain records that the player's saved components hold. Their field names are keys of the save.
#pragma once

#include <boost/describe/class.hpp>
#include <memory>
#include <string>
#include <vector>

#include "base/date_time.h"

struct RewardsData;

// Changed in place, so no listener hears of it.
struct PlayerMetricsData {
  // What the reward popup shows. Each popup sets it anew, so it is not saved.
  std::shared_ptr<RewardsData> currentRewardsData;
  double maxXp = 0;
  std::string userName;
  int numberOfStatUpgrades = 0;
  int completedOrder = 0;
  int numberOfTimesPlayedCurrentMine = 0;
  bool skipSimulation = false;
  double totalGivenDamage = 0;
  float maxDamagePercentage = 0;
  float minDamagePercentage = 0;
  int shopOpenIndex = 0;
  float shopDuration = 0;
  std::string shopLastSelectedItem;
  std::string shopPurchasedPayloads;
  std::string shopSource;
  double totalGoldCollected = 0;
  double totalGoldSpent = 0;
  std::string currentDungeonId;
};
BOOST_DESCRIBE_STRUCT(PlayerMetricsData, (),
                      (maxXp, userName, numberOfStatUpgrades, completedOrder, numberOfTimesPlayedCurrentMine,
                       skipSimulation, totalGivenDamage, maxDamagePercentage, minDamagePercentage, shopOpenIndex,
                       shopDuration, shopLastSelectedItem, shopPurchasedPayloads, shopSource, totalGoldCollected,
                       totalGoldSpent, currentDungeonId))

// What the player has bought of one product.
struct PurchasedProductData {
  int totalCount = 0;
  std::vector<DateTime> lastPurchases;  // UTC, oldest first.
};
BOOST_DESCRIBE_STRUCT(PurchasedProductData, (), (totalCount, lastPurchases))
