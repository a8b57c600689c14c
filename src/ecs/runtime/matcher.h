// Matchers select entities by the components they have. Game code starts from the generated ones:
// `GameMatcher::AllOf(GameMatcher::Enemy, GameMatcher::Health).NoneOf(GameMatcher::Destroyed)`.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "ecs/runtime/component_type.h"

struct MatcherCore {
  bool Matches(const ComponentMask& components) const {
    return components.HasAll(allOf) && !components.HasAny(noneOf) && (anyOf.IsEmpty() || components.HasAny(anyOf));
  }
  // Every component that the matcher looks at.
  ComponentMask Indices() const;
  std::string ToString() const;

  bool operator==(const MatcherCore& other) const {
    return allOf == other.allOf && anyOf == other.anyOf && noneOf == other.noneOf;
  }

  ComponentMask allOf;
  ComponentMask anyOf;
  ComponentMask noneOf;
  std::span<const std::string_view> componentNames;

 protected:
  void Include(ComponentMask& mask, int index);
  // Throws unless the part covers exactly one component.
  void Include(ComponentMask& mask, const MatcherCore& part);
};

// A replace counts as the entity leaving its groups and entering them again, so it raises both.
enum class GroupEvent { Added, Removed, AddedOrRemoved };

struct TriggerCore {
  MatcherCore matcher;
  GroupEvent event = GroupEvent::Added;
};

template <class T>
struct EntityMatcher;

template <class T>
struct EntityTrigger : TriggerCore {
  EntityTrigger(const EntityMatcher<T>& matcher, GroupEvent event = GroupEvent::Added) : TriggerCore{matcher, event} {}
};

template <class T>
struct EntityMatcher : MatcherCore {
  constexpr EntityMatcher() = default;
  constexpr EntityMatcher(int index, std::span<const std::string_view> names) {
    allOf.Set(index);
    componentNames = names;
  }

  // These give a narrower copy. A part is a matcher of one component, or a component index.
  template <class... Parts>
  [[nodiscard]] EntityMatcher AllOf(const Parts&... parts) const {
    return With(&MatcherCore::allOf, parts...);
  }
  template <class... Parts>
  [[nodiscard]] EntityMatcher AnyOf(const Parts&... parts) const {
    return With(&MatcherCore::anyOf, parts...);
  }
  template <class... Parts>
  [[nodiscard]] EntityMatcher NoneOf(const Parts&... parts) const {
    return With(&MatcherCore::noneOf, parts...);
  }

  EntityTrigger<T> Added() const { return {*this, GroupEvent::Added}; }
  EntityTrigger<T> Removed() const { return {*this, GroupEvent::Removed}; }
  EntityTrigger<T> AddedOrRemoved() const { return {*this, GroupEvent::AddedOrRemoved}; }

  using MatcherCore::Matches;
  bool Matches(const T& entity) const { return Matches(entity.componentMask()); }

 private:
  template <class... Parts>
  EntityMatcher With(ComponentMask MatcherCore::*mask, const Parts&... parts) const {
    static_assert(((std::is_same_v<Parts, EntityMatcher> || std::is_same_v<Parts, int>)&&...),
                  "The parts must be matchers of the same context, or indices");
    EntityMatcher result = *this;
    (result.Include(result.*mask, parts), ...);
    return result;
  }
};

// The base of GameMatcher and its siblings.
template <class T>
struct MatcherFactory {
  template <class First, class... Rest>
  static EntityMatcher<T> AllOf(const First& first, const Rest&... rest) {
    return EntityMatcher<T>().AllOf(first, rest...);
  }
  template <class First, class... Rest>
  static EntityMatcher<T> AnyOf(const First& first, const Rest&... rest) {
    return EntityMatcher<T>().AnyOf(first, rest...);
  }
};
