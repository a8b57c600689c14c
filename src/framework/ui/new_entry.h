// Ids and classes name one thing each in the UI; a second entry is an authoring error.
#pragma once

#include <stdexcept>
#include <string>

template <class Map>
void AddNewEntry(Map& map, const typename Map::key_type& key, typename Map::mapped_type value,
                 const std::string& name) {
  if (!map.try_emplace(key, std::move(value)).second) throw std::invalid_argument("Duplicate key: " + name);
}
