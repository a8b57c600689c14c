// The script functions that know no game: one that logs and three that draw. A run with a seed always draws the same,
// and leaves the host's generator as it found it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/collections.h"
#include "framework/script/script_property.h"

class PrintZarnScriptFunction : public AbstractZarnScriptFunction {
 public:
  static void Describe(Description<PrintZarnScriptFunction>& d);

  // Gives the argument itself, not its text.
  Value Execute(FunctionData* functionData) override;

  ZarnScriptProperty<std::string> text;
};

// A float between the bounds, both included.
class RandomNumberZarnScriptFunction : public AbstractZarnScriptFunction {
 public:
  static void Describe(Description<RandomNumberZarnScriptFunction>& d);

  Value Execute(FunctionData* functionData) override;
  std::optional<std::vector<Value>> GetAllPossibleResults() override;

  ZarnScriptProperty<float> min;
  ZarnScriptProperty<float> max;
};

// A whole number between the bounds, as a double.
class RandomNumberDoubleZarnScriptFunction : public AbstractZarnScriptFunction {
 public:
  static void Describe(Description<RandomNumberDoubleZarnScriptFunction>& d);

  Value Execute(FunctionData* functionData) override;
  std::optional<std::vector<Value>> GetAllPossibleResults() override;

  ZarnScriptProperty<double> min;
  ZarnScriptProperty<double> max;
};

// One of the keys, by weight; nothing when there are none.
class WeightedRandomZarnScriptFunction : public AbstractZarnScriptFunction {
 public:
  static void Describe(Description<WeightedRandomZarnScriptFunction>& d);

  Value Execute(FunctionData* functionData) override;
  std::optional<std::vector<Value>> GetAllPossibleResults() override;

  std::optional<OrderedMap<std::string, float>> elements;
};
