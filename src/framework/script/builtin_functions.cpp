/*
 * Runs the logging function and the random draws of ZarnScript. A run reads its arguments through
 * their properties, which may run nested calls, and gives back a Value; the draws take their seed
 * from the run's FunctionData. Possible results are listed without drawing.
 */
#include "framework/script/builtin_functions.h"

#include "base/math.h"
#include "framework/utils/random_utils.h"
#include "host/log.h"
#include "host/random.h"

namespace {

std::optional<int> SeedOf(const FunctionData* functionData) { return functionData ? functionData->seed : std::nullopt; }

template <class T>
float DrawBetween(const ZarnScriptProperty<T>& min, const ZarnScriptProperty<T>& max, FunctionData* functionData) {
  const Random::SeedScope seeded(SeedOf(functionData));
  // Bounds of type double pass through float too, which holds whole numbers exactly up to
  // 16,777,216.
  const auto from = static_cast<float>(min.GetValue(functionData));
  const auto to = static_cast<float>(max.GetValue(functionData));
  return Random::Range(from, to);
}

// Lists the ends of the range, not what lies between: a min that may be 1 or 5 and a max of 10
// give 1, 5 and 10.
template <class T>
std::vector<Value> PossibleBounds(const ZarnScriptProperty<T>& min, const ZarnScriptProperty<T>& max) {
  std::vector<Value> bounds;
  for (const T bound : min.GetAllPossibleValues()) bounds.emplace_back(bound);
  for (const T bound : max.GetAllPossibleValues()) bounds.emplace_back(bound);
  return bounds;
}

}  // namespace

// The field name is the JSON key that a script has to use, as in #Print("text": "granted").
// ParseCall also finds the arguments to bind through this list.
void PrintZarnScriptFunction::Describe(Description<PrintZarnScriptFunction>& d) {
  d.Field("text", &PrintZarnScriptFunction::text);
}

Value PrintZarnScriptFunction::Execute(FunctionData* functionData) {
  Log::Info(text.GetValue(functionData));
  return text;
}

void RandomNumberZarnScriptFunction::Describe(Description<RandomNumberZarnScriptFunction>& d) {
  d.Field("min", &RandomNumberZarnScriptFunction::min);
  d.Field("max", &RandomNumberZarnScriptFunction::max);
}

Value RandomNumberZarnScriptFunction::Execute(FunctionData* functionData) {
  return DrawBetween(min, max, functionData);
}

std::optional<std::vector<Value>> RandomNumberZarnScriptFunction::GetAllPossibleResults() {
  return PossibleBounds(min, max);
}

void RandomNumberDoubleZarnScriptFunction::Describe(Description<RandomNumberDoubleZarnScriptFunction>& d) {
  d.Field("min", &RandomNumberDoubleZarnScriptFunction::min);
  d.Field("max", &RandomNumberDoubleZarnScriptFunction::max);
}

Value RandomNumberDoubleZarnScriptFunction::Execute(FunctionData* functionData) {
  // A tie goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
  return RoundHalfToEven<double>(DrawBetween(min, max, functionData));
}

std::optional<std::vector<Value>> RandomNumberDoubleZarnScriptFunction::GetAllPossibleResults() {
  return PossibleBounds(min, max);
}

void WeightedRandomZarnScriptFunction::Describe(Description<WeightedRandomZarnScriptFunction>& d) {
  d.Field("elements", &WeightedRandomZarnScriptFunction::elements);
}

Value WeightedRandomZarnScriptFunction::Execute(FunctionData* functionData) {
  const auto& weights = Require(elements, "The elements of a weighted draw");
  // Absent elements have thrown by now, while an empty map gives a Value that holds nothing.
  if (weights.empty()) return {};
  const Random::SeedScope seeded(SeedOf(functionData));
  return PickByWeight(weights, [](float total) { return total * Random::Value(); });
}

std::optional<std::vector<Value>> WeightedRandomZarnScriptFunction::GetAllPossibleResults() {
  std::vector<Value> keys;
  // The weights play no part here, so a key of weight 0 is listed too.
  for (const auto& [key, weight] : Require(elements, "The elements of a weighted draw")) keys.emplace_back(key);
  return keys;
}
