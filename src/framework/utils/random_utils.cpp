/*
 * Draws numbers, strings and picks from one generator held in process state. Each draw here goes
 * through Random(), so ChangeSeed decides the sequence that follows, and one extra draw shifts the
 * later ones.
 */
#include "framework/utils/random_utils.h"

#include <cstdint>

#include "base/process_state.h"
#include "base/text.h"
#include "framework/utils/country.h"

namespace {

struct SharedGenerator {
  RandomGenerator generator;
};

}  // namespace

namespace RandomUtils {

RandomGenerator& Random() { return ProcessState<SharedGenerator>().generator; }
void ChangeSeed(int seed) { Random() = RandomGenerator(seed); }
// Multiplies as unsigned, so a huge level wraps where int would overflow. Level 1 gives seed 368.
void ChangeSeedByLevel(int level) { ChangeSeed(static_cast<int>(static_cast<uint32_t>(level) * 229 + 139)); }

float Float() { return static_cast<float>(Random().NextDouble()); }
float Float(float minValue, float maxValue) { return (maxValue - minValue) * Float() + minValue; }
int Sign() { return Bool(0.5f) ? 1 : -1; }
bool Bool(float chance) { return Float() < chance; }
int Int() { return Int(INT32_MAX); }
int Int(int maxValue) { return Int(0, maxValue); }

int Int(int minValue, int maxValue) {
  if (maxValue < minValue) throw std::invalid_argument("The upper bound of a draw is below the lower");
  return Random().Range(minValue, maxValue);
}

std::string String(int length, std::string_view chars) {
  // Works in code points, so that a character of several bytes is picked whole.
  const std::u32string alphabet = Text::ToCodePoints(chars);
  std::u32string text;
  for (int i = 0; i < length; ++i) text += Element(alphabet);
  return Text::FromCodePoints(text);
}

std::string CountryCode() { return Element(Country::Countries()).Iso31661Alpha2Code(); }

int WeightedRandom(const std::vector<float>& weights) {
  float total = 0;
  for (const float weight : weights) total += weight;
  // With weights {1, 3}, a Float() of 0.5 draws 2: the sum 1 does not exceed it, the sum 4 does,
  // and the index is 1.
  const float drawn = total * Float();

  const int count = static_cast<int>(weights.size());
  float sum = 0;
  for (int index = 0; index < count; ++index) {
    sum += weights[index];
    if (drawn < sum) return index;
  }
  // Reached when no sum exceeds the draw, as when all weights are zero. An empty list gives 0 - 1.
  return count - 1;
}

int GetWeightedRandomIndex(const std::vector<float>& weights) { return WeightedRandom(weights); }

}  // namespace RandomUtils
