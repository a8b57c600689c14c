// What the game reads of a configured thing and has no default for, as the [required] section of
// config.catalogue declares it. The generated CheckConfigRequirements walks the config entities and
// asks a RequirementCheck about each declared value; the check notes each fault in words, so that the
// loader can name the file, the entry and the member before anything is played.
#pragma once

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/collections.h"
#include "base/vector.h"
#include "ecs/config.h"
#include "framework/script/script_function.h"

struct RequirementFault {
  std::string id;
  // The component whose file is to blame; for a missing entry, the file itself.
  std::string component;
  std::string file;
  std::string text;
};

// The least and the greatest that a number may be, either end open. A greatest that is the number of
// entries of a kind names them, for the fault to say where the bound comes from.
struct NumberRange {
  std::optional<double> least;
  std::optional<double> greatest;
  std::string_view greatestSource;
};

// One part of a text of parts between colons, such as the "count" of "rock_copper:90": an id that is
// not empty, a whole number or a finite number. Numbers are never below zero, and the range may
// narrow them further.
struct FormPart {
  enum Kind { Id, Count, Number };
  Kind kind;
  NumberRange range;
};

class RequirementCheck {
 public:
  explicit RequirementCheck(ConfigContext& context) : context(context) {}

  void Has(const ConfigEntity& entity, std::string_view kind, const EntityMatcher<ConfigEntity>& other,
           std::string_view otherName);

  // Not empty: a text, a list or a map. Absent and empty are one in config components.
  template <class T>
  void Filled(const ConfigEntity& entity, std::string_view kind, std::string_view member, const T& value) {
    if (value.empty()) Fault(entity, kind, fmt::format("{} has no {}", kind, member));
  }

  void Positive(const ConfigEntity& entity, std::string_view kind, std::string_view member, double value);
  void Positive(const ConfigEntity& entity, std::string_view kind, std::string_view member, Vector2Int value);

  // Each number of the value is finite and within the range: a number, each axis of a vector, each
  // element of a list or each value of a map.
  template <class T>
  void InRange(const ConfigEntity& entity, std::string_view kind, std::string_view member, const T& value,
               const NumberRange& range) {
    EachNumber(value, [&](double number, const auto& place, const auto& text) {
      if (IsWithin(number, range)) return;
      Fault(entity, kind, fmt::format("{}'s {}{} is {}, {}", kind, member, place(), text(), RangeFault(number, range)));
    });
  }

  // Every text of the list is the parts of the form, such as "id:count", between colons.
  void Form(const ConfigEntity& entity, std::string_view kind, std::string_view member,
            const std::vector<std::string>& texts, std::string_view form, std::initializer_list<FormPart> parts);

  // Each key is in the map, with a value above zero: a stat that a unit cannot do without.
  template <class Map>
  void PositiveKeys(const ConfigEntity& entity, std::string_view kind, std::string_view member, const Map& map,
                    std::initializer_list<std::string_view> keys) {
    for (const std::string_view key : keys) {
      const auto* value = FindValue(map, typename Map::key_type(std::string(key)));
      if (!value || *value == 0) {
        Fault(entity, kind, fmt::format("{}'s {} has no {}", kind, member, key));
      } else if (!(*value > 0)) {
        Fault(entity, kind, fmt::format("{}'s {} has a {} below zero", kind, member, key));
      }
    }
  }

  // Each key is in the map, whatever it holds there: the quantity whose price the code asks for.
  template <class Map>
  void Keys(const ConfigEntity& entity, std::string_view kind, std::string_view member, const Map& map,
            std::initializer_list<std::string_view> keys) {
    for (const std::string_view key : keys) {
      if (!FindValue(map, KeyOf<typename Map::key_type>(key))) {
        Fault(entity, kind, fmt::format("{}'s {} has no key {}", kind, member, key));
      }
    }
  }

  // Not empty once the start has added to it each entry of the joining kind whose field names this one,
  // as a world gets the mines that name it. An entry that none joins is a fault only when it lists none.
  template <class T, class FieldOf>
  void FilledBy(const ConfigEntity& entity, std::string_view kind, std::string_view member, const T& value,
                const EntityMatcher<ConfigEntity>& joining, std::string_view joiningName,
                std::string_view joiningMember, const FieldOf& fieldOf) {
    if (!value.empty()) return;
    for (const ConfigEntity& joiner : context.GetEntities(joining)) {
      bool joins = false;
      EachText(fieldOf(joiner), [&](const std::string& text) { joins = joins || IsNamedIn(text, entity); });
      if (joins) return;
    }
    Fault(entity, kind, fmt::format("{} has no {}, and no {}'s {} names it", kind, member, joiningName, joiningMember));
  }

  // Every id in the value names an entry with the other component. A text, or the texts of a list, or
  // the keys of a map; an id may be followed by ":" and numbers, as in "rock_copper:90". A text left
  // empty names nothing, but an empty id among others is a slip that whoever reads the list would meet.
  template <class T>
  void Names(const ConfigEntity& entity, std::string_view kind, std::string_view member, const T& value,
             const EntityMatcher<ConfigEntity>& other, std::string_view otherName) {
    constexpr bool isAmongOthers = !std::is_convertible_v<const T&, const std::string&>;
    EachText(value,
             [&](const std::string& text) { Name(entity, kind, member, text, isAmongOthers, other, otherName); });
  }

  // Every path in the value names a template. An empty one is a fault too: it would be instantiated.
  template <class T>
  void Template(const ConfigEntity& entity, std::string_view kind, std::string_view member, const T& value) {
    EachText(value, [&](const std::string& path) { NameTemplate(entity, kind, member, path); });
  }

  // A path left empty names no template, as for a currency that flies no picture; one that is there does.
  template <class T>
  void OptionalTemplate(const ConfigEntity& entity, std::string_view kind, std::string_view member, const T& value) {
    EachText(value, [&](const std::string& path) {
      if (!path.empty()) NameTemplate(entity, kind, member, path);
    });
  }

  // Says that the argument of a script call names an entry with the component, for Scripts.
  void ScriptArgument(std::string_view function, std::string_view argument, const EntityMatcher<ConfigEntity>& kind,
                      std::string_view kindName);

  // Every literal argument of the value's script calls, nested ones too, names an entry of its kind. A call, a
  // list of calls, a map whose keys or values are calls, or lists of those.
  template <class T>
  void Scripts(const ConfigEntity& entity, std::string_view kind, std::string_view member, const T& value) {
    if constexpr (std::is_same_v<T, ScriptFunction>) {
      if (value) CheckCalls(entity, kind, member, *value);
    } else if constexpr (requires { typename T::mapped_type; }) {
      for (const auto& [key, mapped] : value) {
        if constexpr (std::is_same_v<std::decay_t<decltype(key)>, ScriptFunction>) Scripts(entity, kind, member, key);
        Scripts(entity, kind, member, mapped);
      }
    } else if constexpr (requires { value.begin(); }) {
      for (const auto& element : value) Scripts(entity, kind, member, element);
    }
  }

  // An entry that the code asks for by its id, with a component.
  void Named(std::string_view id, std::string_view file, const EntityMatcher<ConfigEntity>& kind,
             std::string_view kindName);

  // Some entry has the component, which the code reads as the one of its kind.
  void Exists(const EntityMatcher<ConfigEntity>& kind, std::string_view kindName, std::string_view file);

  // Calls the visit with each entry of the kind that the lister's member names, so that what is asked of
  // those entries alone is checked; a fault found then says who names the entry. An id of no entry of the
  // kind is told by a rule of its own.
  template <class T, class Visit>
  void Listed(const ConfigEntity& lister, std::string_view member, const T& value,
              const EntityMatcher<ConfigEntity>& kind, const Visit& visit) {
    EachText(value, [&](const std::string& text) {
      const ConfigEntityPtr entity = Lookup(text);
      if (!entity || !kind.Matches(*entity)) return;
      listedBy = {&lister, member};
      visit(*entity);
      listedBy = {};
    });
  }

  const std::vector<RequirementFault>& Faults() const { return faults; }

 private:
  // Visits each number with its place after the member's name, such as ".x" or "[2]", and its text,
  // both made only for a fault.
  template <class T, class Visit>
  static void EachNumber(const T& value, const Visit& visit) {
    const auto noPlace = [] { return std::string(); };
    if constexpr (std::is_arithmetic_v<T>) {
      visit(static_cast<double>(value), noPlace, [&] { return fmt::format("{}", value); });
    } else if constexpr (requires { T::length(); }) {
      for (int axis = 0; axis < T::length(); ++axis) {
        visit(
            static_cast<double>(value[axis]), [axis] { return fmt::format(".{}", "xyzw"[axis]); },
            [&] { return fmt::format("{}", value[axis]); });
      }
    } else if constexpr (requires { typename T::mapped_type; }) {
      for (const auto& [key, number] : value) {
        visit(
            static_cast<double>(number), [&] { return fmt::format("[{}]", KeyText(key)); },
            [&] { return fmt::format("{}", number); });
      }
    } else {
      for (size_t index = 0; index < value.size(); ++index) {
        visit(
            static_cast<double>(value[index]), [index] { return fmt::format("[{}]", index); },
            [&] { return fmt::format("{}", value[index]); });
      }
    }
  }

  template <class Key>
  static std::string KeyText(const Key& key) {
    if constexpr (requires { std::string(key.ToText()); }) {
      return std::string(key.ToText());
    } else {
      return fmt::format("{}", key);
    }
  }

  static bool IsWithin(double number, const NumberRange& range) {
    return std::isfinite(number) && (!range.least || number >= *range.least) &&
           (!range.greatest || number <= *range.greatest);
  }
  // "below 21" or "above 512", for a number out of the range.
  static std::string RangeFault(double number, const NumberRange& range);

  template <class T, class Visit>
  static void EachText(const T& value, const Visit& visit) {
    if constexpr (std::is_convertible_v<const T&, const std::string&>) {
      visit(value);
    } else if constexpr (requires { typename T::mapped_type; }) {
      for (const auto& entry : value) EachText(entry.first, visit);
    } else {
      for (const auto& element : value) EachText(element, visit);
    }
  }

  template <class Key>
  static Key KeyOf(std::string_view text) {
    if constexpr (std::is_integral_v<Key>) {
      Key key{};
      std::from_chars(text.data(), text.data() + text.size(), key);
      return key;
    } else {
      return Key(std::string(text));
    }
  }

  static bool IsNamedIn(std::string_view text, const ConfigEntity& entity);
  ConfigEntityPtr Lookup(const std::string& text) const;
  void Name(const ConfigEntity& entity, std::string_view kind, std::string_view member, const std::string& text,
            bool isAmongOthers, const EntityMatcher<ConfigEntity>& other, std::string_view otherName);
  void NameTemplate(const ConfigEntity& entity, std::string_view kind, std::string_view member,
                    const std::string& path);
  void Fault(const ConfigEntity& entity, std::string_view kind, std::string text);
  void CheckCalls(const ConfigEntity& entity, std::string_view kind, std::string_view member,
                  const AbstractZarnScriptFunction& call);

  struct NamedArgument {
    std::string function;
    std::string argument;
    EntityMatcher<ConfigEntity> kind;
    std::string kindName;
  };

  ConfigContext& context;
  std::vector<NamedArgument> namedArguments;
  // The templates already found to be there and sound.
  std::set<std::string, std::less<>> soundTemplates;
  // Who names the entry whose rules are being checked, and in which member, for a listed entry. Put in
  // words only for a fault: most entries have none.
  struct Lister {
    const ConfigEntity* entity = nullptr;
    std::string_view member;
  };
  Lister listedBy;
  std::vector<RequirementFault> faults;
};

// Calls the visit with each record held in a list or a map of lists, at any depth.
template <class T, class Visit>
void EachLeaf(const T& value, const Visit& visit) {
  if constexpr (requires { typename T::mapped_type; }) {
    for (const auto& entry : value) EachLeaf(entry.second, visit);
  } else if constexpr (requires { value.begin(); }) {
    for (const auto& element : value) EachLeaf(element, visit);
  } else {
    visit(value);
  }
}

void CheckConfigRequirements(ConfigContext& context, RequirementCheck& check);
