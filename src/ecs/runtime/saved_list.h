// What a list of entities in a saved record must be for the game to play it, as the catalogue of its
// context declares it under [saved]. The generator writes the tables; the save's check reads them, by
// the names that the save itself uses.
#pragma once

#include <span>
#include <string_view>

struct SavedRule {
  enum class Kind {
    // The text names a configuration entry that has the component `config`.
    Names,
    // The same, but an entity whose id no entry has is dropped at load, so nothing else of it matters.
    NamesOrDropped,
    // The same, but an id that no entry has is kept, unused.
    NamesOrNothing,
    // The text is no entry's id: an entity that held one would take the place of that entry's own.
    NamesNoEntry,
    // Each key of the map names such an entry.
    KeysName,
    // The number, or each number of the map, is finite and at least `least`.
    AtLeast,
  };

  std::string_view component;
  std::string_view field;
  Kind kind;
  std::string_view config;
  int least = 0;
};

struct SavedList {
  // Its path in the record, such as "shopData.shopProducts". A member that holds one map, not a list, is
  // one entity.
  std::string_view member;
  std::span<const std::string_view> needs;
  // Besides those it needs. Any other component of the context has no place in the list.
  std::span<const std::string_view> may;
  std::span<const SavedRule> rules;
};

// What stands once at most in a whole record: a unique component, or the value of a primary key.
struct SavedSingle {
  std::string_view component;
  // The key's field; empty for a unique component.
  std::string_view field;
};
