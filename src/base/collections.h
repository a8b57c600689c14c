// The containers that game code uses. Maps keep insertion order, and a collection that code shares
// or puts back unchanged is held by a shared pointer, where null means absent.
#pragma once

#include <tsl/ordered_map.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <vector>

// Iterating gives constant pairs: change a value through `map[key]`, `map.at(key)` or `it.value()`.
// References to values survive later inserts. `at` throws for a missing key.
template <class Key, class T>
using OrderedMap = tsl::ordered_map<Key, T>;

template <class T>
using SharedList = std::shared_ptr<std::vector<T>>;

template <class Key, class T>
using SharedMap = std::shared_ptr<OrderedMap<Key, T>>;

template <class T>
SharedList<T> MakeList(std::vector<T> items = {}) {
  return std::make_shared<std::vector<T>>(std::move(items));
}

template <class Key, class T>
SharedMap<Key, T> MakeMap(std::initializer_list<std::pair<Key, T>> entries = {}) {
  return std::make_shared<OrderedMap<Key, T>>(entries.begin(), entries.end());
}

// The value under a key, or null. One look-up: an ordered map's iterator gives its value by value().
template <class Map>
auto FindValue(Map& map, const typename Map::key_type& key) -> decltype(&map.at(key)) {
  auto found = map.find(key);
  if (found == map.end()) return nullptr;
  if constexpr (requires { found.value(); }) {
    return &found.value();
  } else {
    return &found->second;
  }
}

template <class Range, class T>
bool Contains(const Range& range, const T& item) {
  return std::find(range.begin(), range.end(), item) != range.end();
}

// Follows a pointer or optional that may be absent: a missing thing throws, it never crashes.
[[noreturn]] void ThrowMissing(const char* what);

template <class Pointer>
auto& Require(Pointer&& pointer, const char* what = "A required value") {
  if (!pointer) ThrowMissing(what);
  return *pointer;
}
