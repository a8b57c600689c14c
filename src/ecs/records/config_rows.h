// The rows and enumerations inside config components. A described field is a key of the files in
// assets/Data; AfterRead fills the others from them.
#pragma once

#include <boost/describe.hpp>
#include <string>
#include <vector>

#include "ecs/records/scripts.h"

enum class ItemRarity { Common, Uncommon, Rare, Epic, Legendary };
BOOST_DESCRIBE_ENUM(ItemRarity, Common, Uncommon, Rare, Epic, Legendary)

// A level of a dungeon's booster set.
struct BoostersData {
  void AfterRead();

  int requiredPiece = 0;
  std::string reward;
  ScriptFunctions rewardFunctions;
  std::vector<float> rewardWeights;
};
BOOST_DESCRIBE_STRUCT(BoostersData, (), (requiredPiece, reward, rewardWeights))

// A slot of a chest: script calls, and a comma-separated weight for each.
struct ChestRewardData {
  void AfterRead();

  std::string rewardScripts;
  std::string weights;
  ScriptFunctions rewardFunctions;
  std::vector<int> rewardWeights;
};
BOOST_DESCRIBE_STRUCT(ChestRewardData, (), (rewardScripts, weights))

struct OrderLevelData {
  int orderMinReq = 0;
  int orderMaxReq = 0;
  int orderMinType = 0;
  int orderMaxType = 0;
  float richTraderChance = 0;
};
BOOST_DESCRIBE_STRUCT(OrderLevelData, (), (orderMinReq, orderMaxReq, orderMinType, orderMaxType, richTraderChance))

struct PlayerLevelData {
  void AfterRead();

  int requiredXp = 0;
  std::string reward;
  ScriptFunctions rewardFunctions;
};
BOOST_DESCRIBE_STRUCT(PlayerLevelData, (), (requiredXp, reward))

// A chest of a task set.
struct TaskSetRewardData {
  void AfterRead();

  int requiredPoint = 0;
  std::string rewardScript;
  ScriptFunctions rewards;
};
BOOST_DESCRIBE_STRUCT(TaskSetRewardData, (), (requiredPoint, rewardScript))

// One way to pay for a shop product.
struct ShopCostData {
  std::string currencyId;
  double currencyAmount = 0;
};
