// Counting into maps, picking from maps of weights, and dealing out maps of item counts.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/collections.h"
#include "framework/utils/random_utils.h"

namespace DictionaryExtensions {

template <class Map>
void AddOrIncrease(Map& map, const typename Map::key_type& key, typename Map::mapped_type value) {
  map[key] += value;
}

using RandomUtils::GetWeightedRandom;

// A default key for an empty map.
template <class Map>
typename Map::key_type RandomKey(const Map& map) {
  return map.empty() ? typename Map::key_type{} : RandomUtils::Element(map).first;
}

// Appends to what the buffer already holds.
template <class Collection, class T>
std::vector<T>& ToList(const Collection& collection, std::vector<T>& buffer) {
  buffer.insert(buffer.end(), collection.begin(), collection.end());
  return buffer;
}

using ItemCounts = OrderedMap<std::string, int>;

int TotalItems(const ItemCounts& dict);
// Draws items without putting them back. Here and below, a negative count is none.
ItemCounts GetRandomItems(const ItemCounts& dict, int itemCount);
// Cuts the items, in order, into parts as equal as can be, and lists each part's counts in turn. Nothing without items.
std::optional<std::vector<std::pair<std::string, int>>> DivideProducts(const ItemCounts& dict, int numberOfParts);

}  // namespace DictionaryExtensions
