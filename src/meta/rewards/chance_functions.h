// The script functions that draw: an amount, an item, a stat token, a bonus offer, a chest's contents.
#pragma once

#include <string>

#include "framework/script/script_property.h"

struct ChestRewardData;

// A whole number between the two values, as a double. It ignores the run's seed.
class RandomValueZarnScriptFunction : public AbstractZarnScriptFunction {
 public:
  static void Describe(Description<RandomValueZarnScriptFunction>& d);
  Value Execute(FunctionData* functionData) override;

  ZarnScriptProperty<double> value1;
  ZarnScriptProperty<double> value2;
};

// The id of an item that the player has discovered, of that rarity or else the nearest below. Empty
// when nothing is discovered.
class GetRandomItemZarnScriptFunction : public AbstractZarnScriptFunction {
 public:
  static void Describe(Description<GetRandomItemZarnScriptFunction>& d);
  Value Execute(FunctionData* functionData) override;

  ZarnScriptProperty<std::string> rarity;

 private:
  static std::string GetRandomItem(const std::string& rarityName);
  static std::string GetRandomItemWithLowerRarity(const std::string& rarityName);
};

// The id of a stat token of that rarity, or else of the first token there is.
class GetRandomStatTokenZarnScriptFunction : public AbstractZarnScriptFunction {
 public:
  static void Describe(Description<GetRandomStatTokenZarnScriptFunction>& d);
  Value Execute(FunctionData* functionData) override;

  ZarnScriptProperty<std::string> rarity;
};

// By that chance, records an extra for the reward popup to offer. Gives its id and amount, or ("", 0).
class AddBonusRewardZarnScriptFunction : public AbstractZarnScriptFunction {
 public:
  static void Describe(Description<AddBonusRewardZarnScriptFunction>& d);
  Value Execute(FunctionData* functionData) override;

  ZarnScriptProperty<float> chance;
};

// Draws one call from each slot of the chest and runs them. A sandbox run keeps the lid closed.
class OpenChestZarnScriptFunction : public AbstractZarnScriptFunction {
 public:
  static void Describe(Description<OpenChestZarnScriptFunction>& d);
  Value Execute(FunctionData* functionData) override;

  ZarnScriptProperty<std::string> chestId;

 private:
  static ScriptFunction GetRandomReward(const ChestRewardData& slot);
};
