// The script functions that hand something out. Each grants it unless the run is a sandbox, records it
// in the run's return data (see reward_extensions.h), and gives a pair of what and how much.
#pragma once

#include <string>

#include "framework/script/script_property.h"

class AddCurrencyZarnScriptFunction : public AbstractZarnScriptFunction {
 public:
  static void Describe(Description<AddCurrencyZarnScriptFunction>& d);
  Value Execute(FunctionData* functionData) override;

  ZarnScriptProperty<std::string> currency;
  ZarnScriptProperty<double> amount;
};

// Not registered, so no configuration can call it.
class AddInfiniteCurrencyInfiniteZarnScriptFunction : public AbstractZarnScriptFunction {
 public:
  static void Describe(Description<AddInfiniteCurrencyInfiniteZarnScriptFunction>& d);
  Value Execute(FunctionData* functionData) override;

  ZarnScriptProperty<std::string> currency;
  ZarnScriptProperty<float> time;
};

// Whole pieces of an item. An empty id, as from a draw that found nothing, grants nothing.
class AddItemZarnScriptFunction : public AbstractZarnScriptFunction {
 public:
  static void Describe(Description<AddItemZarnScriptFunction>& d);
  Value Execute(FunctionData* functionData) override;

  ZarnScriptProperty<std::string> item;
  ZarnScriptProperty<double> amount;
};

// One token a call, whatever the amount.
class AddStatTokenZarnScriptFunction : public AbstractZarnScriptFunction {
 public:
  static void Describe(Description<AddStatTokenZarnScriptFunction>& d);
  Value Execute(FunctionData* functionData) override;

  ZarnScriptProperty<std::string> statToken;
  ZarnScriptProperty<int> amount;
};

// Only records: the player picks the token in the reward popup.
class AddSelectableStatTokenZarnScriptFunction : public AbstractZarnScriptFunction {
 public:
  static void Describe(Description<AddSelectableStatTokenZarnScriptFunction>& d);
  Value Execute(FunctionData* functionData) override;

  ZarnScriptProperty<std::string> stat;
  ZarnScriptProperty<std::string> rarity;
};

class AddTrainingCardZarnScriptFunction : public AbstractZarnScriptFunction {
 public:
  static void Describe(Description<AddTrainingCardZarnScriptFunction>& d);
  Value Execute(FunctionData* functionData) override;

  ZarnScriptProperty<std::string> trainingCard;
  ZarnScriptProperty<int> amount;
};

// Only records: whoever runs the script drops the booster.
class DropBoosterZarnScriptFunction : public AbstractZarnScriptFunction {
 public:
  static void Describe(Description<DropBoosterZarnScriptFunction>& d);
  Value Execute(FunctionData* functionData) override;

  ZarnScriptProperty<std::string> booster;
};

// Scatters collectables around the run's argument "position", even in a sandbox, and records nothing.
class DropXpZarnScriptFunction : public AbstractZarnScriptFunction {
 public:
  static void Describe(Description<DropXpZarnScriptFunction>& d);
  Value Execute(FunctionData* functionData) override;

  ZarnScriptProperty<std::string> item;
  ZarnScriptProperty<double> amount;
};

// The blank of a chest slot.
class EmptyZarnScriptFunction : public AbstractZarnScriptFunction {
 public:
  Value Execute(FunctionData*) override { return {}; }
};
