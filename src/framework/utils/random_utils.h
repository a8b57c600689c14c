// Random draws and weighted picks. RandomUtils has a generator of its own and RndUtil uses the host's: seeding one
// leaves the other alone. Picking an element of an empty list throws std::out_of_range.
#pragma once

#include <cstddef>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/random.h"

// The first key whose running sum of weights exceeds `draw(total)`. Failing that the last key, and for an empty map a
// default key.
template <class Map, class Draw>
typename Map::key_type PickByWeight(const Map& weights, Draw draw) {
  typename Map::mapped_type total{};
  for (const auto& entry : weights) total += entry.second;
  const auto drawn = draw(total);

  typename Map::mapped_type sum{};
  size_t left = weights.size();
  for (const auto& [key, weight] : weights) {
    sum += weight;
    if (drawn < sum || --left == 0) return key;
  }
  return {};
}

template <class Collection>
auto PickPosition(Collection& collection, int (*draw)(int, int)) {
  if (std::empty(collection)) throw std::out_of_range("There is no element to pick");
  return std::next(std::begin(collection), draw(0, static_cast<int>(std::size(collection))));
}

template <class T>
T PopPicked(std::vector<T>& list, int (*draw)(int, int)) {
  const auto position = PickPosition(list, draw);
  T element = std::move(*position);
  list.erase(position);
  return element;
}

namespace RandomUtils {

RandomGenerator& Random();
void ChangeSeed(int seed);
void ChangeSeedByLevel(int level);

float Float();
float Float(float minValue, float maxValue);
int Sign();
bool Bool(float chance);
// The upper bound is excluded, unless the bounds are equal. Reversed bounds throw std::invalid_argument.
int Int();
int Int(int maxValue);
int Int(int minValue, int maxValue);
std::string String(int length = 16, std::string_view chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
std::string CountryCode();

// An index into the weights; -1 when there are none.
int WeightedRandom(const std::vector<float>& weights);
int GetWeightedRandomIndex(const std::vector<float>& weights);

template <class Map>
typename Map::key_type GetWeightedRandom(const Map& weights) {
  if constexpr (std::is_integral_v<typename Map::mapped_type>) {
    return PickByWeight(weights, [](int total) { return Int(0, total); });
  } else {
    return PickByWeight(weights, [](float total) { return Float(0, total); });
  }
}

template <class List>
auto Element(const List& list) {
  return *PickPosition(list, Int);
}

template <class List>
auto RandomElement(const List& list) {
  return Element(list);
}

template <class T>
T RandomPop(std::vector<T>& list) {
  return PopPicked(list, Int);
}

// Uses a generator of its own, so the shared sequence does not move.
template <class T>
void Shuffle(std::vector<T>& list) {
  RandomGenerator generator;
  for (int left = static_cast<int>(list.size()); left > 1; --left) {
    std::swap(list[generator.Range(0, left)], list[left - 1]);
  }
}

}  // namespace RandomUtils

namespace RndUtil {

// Of an array, a list or a set.
template <class Collection>
auto RandomElement(const Collection& collection) {
  return *PickPosition(collection, Random::Range);
}

template <class T>
T RandomPop(std::vector<T>& list) {
  return PopPicked(list, Random::Range);
}

}  // namespace RndUtil
