/*
 * Handles a map of counts as a flat list with one entry per unit: the map is expanded, the list is
 * shuffled or cut, and the pieces are counted back. Time and memory therefore grow with the
 * counts, not just with the number of ids.
 */
#include "framework/utils/dictionary_extensions.h"

#include <algorithm>
#include <span>

namespace DictionaryExtensions {
namespace {

std::vector<std::string> Expand(const ItemCounts& counts) {
  std::vector<std::string> items;
  for (const auto& [id, count] : counts) items.insert(items.end(), std::max(count, 0), id);
  return items;
}

ItemCounts Count(std::span<const std::string> items) {
  ItemCounts counts;
  for (const std::string& id : items) AddOrIncrease(counts, id, 1);
  return counts;
}

}  // namespace

int TotalItems(const ItemCounts& dict) {
  int total = 0;
  for (const auto& [id, count] : dict) total += count;
  return total;
}

ItemCounts GetRandomItems(const ItemCounts& dict, int itemCount) {
  std::vector<std::string> items = Expand(dict);
  RandomUtils::Shuffle(items);
  // Asking for more items than there are gives them all.
  items.resize(std::clamp<int>(itemCount, 0, items.size()));
  return Count(items);
}

std::optional<std::vector<std::pair<std::string, int>>> DivideProducts(const ItemCounts& dict, int numberOfParts) {
  const std::vector<std::string> items = Expand(dict);
  if (items.empty()) return std::nullopt;

  const int total = static_cast<int>(items.size());
  // No part is ever empty. With zero or fewer parts asked for, the result is an empty list, not
  // nullopt.
  const int parts = std::min(numberOfParts, total);
  std::vector<std::pair<std::string, int>> products;
  std::span rest(items);
  for (int part = 0; part < parts; ++part) {
    // The first parts take the remainder: 7 items in 3 parts give sizes 3, 2 and 2.
    const int size = total / parts + (part < total % parts ? 1 : 0);
    ToList(Count(rest.first(size)), products);
    rest = rest.subspan(size);
  }
  return products;
}

}  // namespace DictionaryExtensions
