/*
 * Fills and reads the masks behind a matcher. Parts enter through the two Include overloads, which
 * check a part before they touch the mask, so a refused part leaves it unchanged; the filled masks
 * are read back as one union or as text.
 */
#include "ecs/runtime/matcher.h"

#include <fmt/format.h>

#include <vector>

ComponentMask MatcherCore::Indices() const {
  ComponentMask indices;
  for (const ComponentMask* mask : {&allOf, &anyOf, &noneOf}) {
    for (int index = mask->Next(); index >= 0; index = mask->Next(index + 1)) indices.Set(index);
  }
  return indices;
}

std::string MatcherCore::ToString() const {
  std::vector<std::string> clauses;
  for (const auto& [title, mask] : {std::pair{"AllOf", allOf}, {"AnyOf", anyOf}, {"NoneOf", noneOf}}) {
    std::vector<std::string> names;
    for (int index = mask.Next(); index >= 0; index = mask.Next(index + 1)) {
      // An index beyond the name table prints as its number: with the single name Enemy, bits 0
      // and 3 give AllOf(Enemy, 3).
      const bool isNamed = static_cast<size_t>(index) < componentNames.size();
      names.push_back(isNamed ? std::string(componentNames[index]) : std::to_string(index));
    }
    if (!names.empty()) clauses.push_back(fmt::format("{}({})", title, fmt::join(names, ", ")));
  }
  return fmt::format("{}", fmt::join(clauses, "."));
}

void MatcherCore::Include(ComponentMask& mask, int index) {
  if (index < 0 || index >= ComponentMask::kCapacity) {
    throw EntityError(fmt::format("{} is no component index.", index), "Use the constants of the components lookup.");
  }
  mask.Set(index);
}

void MatcherCore::Include(ComponentMask& mask, const MatcherCore& part) {
  const int index = part.allOf.Next();
  // Only allOf may hold a bit, and just one: with bits 2 and 5 the second Next finds 5 and the
  // part is refused.
  if (index < 0 || part.allOf.Next(index + 1) >= 0 || !part.anyOf.IsEmpty() || !part.noneOf.IsEmpty()) {
    throw EntityError(part.ToString() + " cannot be part of another matcher.", "Pass matchers of one component each.");
  }
  mask.Set(index);
  // A matcher that starts empty has no names, so it takes the table of the first part that brings
  // one.
  if (componentNames.empty()) componentNames = part.componentNames;
}
