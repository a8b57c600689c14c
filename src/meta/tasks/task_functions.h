// The script functions of tasks. A task function makes the quest entity of one task kind with its
// goal; in a preview it only records the goal, which is how a description learns it. A chain function
// stands as a task function's goal and grows it with the task's place in its chain, read from the
// argument "chain_index". None of them is registered for the configuration yet.
#pragma once

#include <string>

#include "framework/script/script_property.h"

// baseValue + increase x chain index.
class TaskChainAddZSF : public AbstractZarnScriptFunction {
 public:
  static void Describe(Description<TaskChainAddZSF>& d);
  Value Execute(FunctionData* functionData) override;

  ZarnScriptProperty<double> baseValue;
  ZarnScriptProperty<double> increase;
};

// baseValue x increase to the power of the chain index.
class TaskChainMulZSF : public AbstractZarnScriptFunction {
 public:
  static void Describe(Description<TaskChainMulZSF>& d);
  Value Execute(FunctionData* functionData) override;

  ZarnScriptProperty<double> baseValue;
  ZarnScriptProperty<double> increase;
};

// A chest's amount grows with the player's levels above the set's unlock level. The run's source names
// the set.
class GetTaskChestAmountZarnScriptFunction : public AbstractZarnScriptFunction {
 public:
  static void Describe(Description<GetTaskChestAmountZarnScriptFunction>& d);
  Value Execute(FunctionData* functionData) override;

  ZarnScriptProperty<double> modifier;
  ZarnScriptProperty<double> baseValue;
};

class EarnCurrencyTaskZSF : public AbstractZarnScriptFunction {
 public:
  static void Describe(Description<EarnCurrencyTaskZSF>& d);
  Value Execute(FunctionData* functionData) override;

  ZarnScriptProperty<std::string> currency;
  ZarnScriptProperty<double> amount;
};

class SpendCurrencyTaskZSF : public AbstractZarnScriptFunction {
 public:
  static void Describe(Description<SpendCurrencyTaskZSF>& d);
  Value Execute(FunctionData* functionData) override;

  ZarnScriptProperty<std::string> currency;
  ZarnScriptProperty<double> amount;
};

class LevelUpTaskZSF : public AbstractZarnScriptFunction {
 public:
  static void Describe(Description<LevelUpTaskZSF>& d);
  Value Execute(FunctionData* functionData) override;

  ZarnScriptProperty<double> amount;
};

// Its goal is the level itself.
class ReachLevelTaskZSF : public AbstractZarnScriptFunction {
 public:
  static void Describe(Description<ReachLevelTaskZSF>& d);
  Value Execute(FunctionData* functionData) override;

  ZarnScriptProperty<double> level;
};

class OpenGameTaskZSF : public AbstractZarnScriptFunction {
 public:
  static void Describe(Description<OpenGameTaskZSF>& d);
  Value Execute(FunctionData* functionData) override;

  ZarnScriptProperty<double> amount;
};

// Counts distinct UTC days; the day it is made counts as the first.
class LoginTaskZSF : public AbstractZarnScriptFunction {
 public:
  static void Describe(Description<LoginTaskZSF>& d);
  Value Execute(FunctionData* functionData) override;

  ZarnScriptProperty<double> amount;
};
