/*
 * Checks config entities against rules that the caller states and gathers each breach as a worded
 * fault in one list, so that a single pass can report many. The templates in the header take lists
 * and maps apart and pass single texts to Name, NameTemplate and CheckCalls here. Faults about a
 * given entity go through Fault; Named and Exists, which start from no entity, write to the list
 * themselves.
 */
#include "ecs/config/requirements.h"

#include <algorithm>
#include <cmath>

#include "base/text.h"
#include "framework/script/zarn_script.h"
#include "host/scene/object_template.h"

namespace {

const std::string& IdOf(const ConfigEntity& entity) { return entity.uniqueId().id; }

// Indexed by FormPart::Kind, so the order here must follow that enum.
constexpr std::string_view kPartNames[] = {"id", "count", "number"};

// "enemy_bat:1:15" names enemy_bat; what follows the colon is a weight or a level.
std::string_view NamedId(std::string_view text) { return text.substr(0, text.find(':')); }

}  // namespace

void RequirementCheck::Has(const ConfigEntity& entity, std::string_view kind, const EntityMatcher<ConfigEntity>& other,
                           std::string_view otherName) {
  if (!other.Matches(entity)) Fault(entity, kind, fmt::format("{} has no {}", kind, otherName));
}

void RequirementCheck::Positive(const ConfigEntity& entity, std::string_view kind, std::string_view member,
                                double value) {
  if (value == 0) return Fault(entity, kind, fmt::format("{} has no {}", kind, member));
  // Negated so that NaN, for which every such comparison is false, is reported too and not let
  // through.
  if (!(value > 0)) Fault(entity, kind, fmt::format("{} has a {} below zero", kind, member));
}

void RequirementCheck::Positive(const ConfigEntity& entity, std::string_view kind, std::string_view member,
                                Vector2Int value) {
  // Only 0x0 counts as absent. A size such as 0x3 goes on to the next test and is shown with its
  // numbers.
  if (value == Vector2Int()) return Fault(entity, kind, fmt::format("{} has no {}", kind, member));
  if (value.x <= 0 || value.y <= 0) {
    Fault(entity, kind, fmt::format("{} has a {} of {}x{}, which is no size", kind, member, value.x, value.y));
  }
}

// Expects a number that IsWithin has refused. That is why greatest can be read unchecked at the
// end: a finite number that is not below least can only have failed against greatest. With a range
// of 1 to 10, 12 gives "above 10".
std::string RequirementCheck::RangeFault(double number, const NumberRange& range) {
  if (!std::isfinite(number)) return "which is no number";
  if (range.least && number < *range.least) return fmt::format("below {}", *range.least);
  if (range.greatestSource.empty()) return fmt::format("above {}", *range.greatest);
  return fmt::format("above {}, {}", *range.greatest, range.greatestSource);
}

void RequirementCheck::Form(const ConfigEntity& entity, std::string_view kind, std::string_view member,
                            const std::vector<std::string>& texts, std::string_view form,
                            std::initializer_list<FormPart> parts) {
  for (const std::string& text : texts) {
    const auto fault = [&](std::string what) {
      Fault(entity, kind, fmt::format("{}'s {} holds \"{}\", {}", kind, member, text, what));
    };
    // There is one more part than there are colons: "rock_copper:90" has one colon and so two
    // parts. On a mismatch the pieces could not be paired with their kinds, so the text gets this
    // one fault and no others.
    if (static_cast<size_t>(std::ranges::count(text, ':')) + 1 != parts.size()) {
      fault(fmt::format("which is not of the form {}", form));
      continue;
    }
    // Read in place: every entry of every mine passes here at each start.
    std::string_view rest = text;
    for (const FormPart& part : parts) {
      // Each turn cuts one piece off the front: "rock_copper:90" gives "rock_copper" and leaves
      // "90". With no colon left, find returns npos, the piece is all of the rest, and rest is
      // emptied rather than cut at npos + 1, which would wrap to 0.
      const size_t colon = rest.find(':');
      const std::string_view piece = rest.substr(0, colon);
      rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
      const std::string_view name = kPartNames[part.kind];

      std::optional<double> number;
      if (part.kind == FormPart::Id) {
        if (piece.empty()) fault(fmt::format("whose {} is empty", name));
        continue;
      }
      if (part.kind == FormPart::Count) {
        number = Text::ParseInt(piece);
        if (!number) fault(fmt::format("whose {} \"{}\" is no whole number", name, piece));
      } else {
        number = Text::ParseFloat(piece);
        if (!number || !std::isfinite(*number)) fault(fmt::format("whose {} \"{}\" is no number", name, piece));
      }
      NumberRange range = part.range;
      // Raises the lower bound of the copy to zero where it is absent or negative: none or -3
      // becomes 0, while 5 stays 5.
      range.least = std::max(range.least.value_or(0), 0.0);
      if (number && !IsWithin(*number, range))
        fault(fmt::format("whose {} is {}, {}", name, piece, RangeFault(*number, range)));
    }
  }
}

// Looks up only the part before the colon, so "rock_copper:90" is sought as rock_copper. The tests
// stop at the first fault, as only an entry that was found can be asked for its component.
void RequirementCheck::Name(const ConfigEntity& entity, std::string_view kind, std::string_view member,
                            const std::string& text, bool isAmongOthers, const EntityMatcher<ConfigEntity>& other,
                            std::string_view otherName) {
  const std::string id(NamedId(text));
  if (id.empty() && isAmongOthers) return Fault(entity, kind, fmt::format("{}'s {} holds an empty id", kind, member));
  if (id.empty()) return;
  const ConfigEntityPtr named = ContextsExtensions::GetEntityWithUniqueId(context, id);
  if (!named) return Fault(entity, kind, fmt::format("{}'s {} names \"{}\", which is no entry", kind, member, id));
  if (!other.Matches(*named)) {
    Fault(entity, kind, fmt::format("{}'s {} names \"{}\", which has no {}", kind, member, id, otherName));
  }
}

void RequirementCheck::NameTemplate(const ConfigEntity& entity, std::string_view kind, std::string_view member,
                                    const std::string& path) {
  if (path.empty()) return Fault(entity, kind, fmt::format("{} has no {}", kind, member));
  // Many entries share a template, such as the card of every pack in the shop: it is read once a check.
  if (soundTemplates.contains(path)) return;
  if (!ObjectTemplate::Load(path)) {
    return Fault(entity, kind, fmt::format("{}'s {} names \"{}\", which is no template", kind, member, path));
  }
  // A file that is there but no tree of objects, such as another data file, fails only when it is made.
  if (const std::optional<std::string> fault = ObjectTemplate::Fault(path)) {
    return Fault(entity, kind,
                 fmt::format("{}'s {} names \"{}\", which is no template: {}", kind, member, path, *fault));
  }
  // Only paths that passed both tests are kept, so a bad one is tested again and reported for each
  // entry that names it.
  soundTemplates.insert(path);
}

// Call this before Scripts: CheckCalls compares against the arguments registered so far. The texts
// are copied into the list, so the caller's views need not outlive the call.
void RequirementCheck::ScriptArgument(std::string_view function, std::string_view argument,
                                      const EntityMatcher<ConfigEntity>& kind, std::string_view kindName) {
  namedArguments.push_back({std::string(function), std::string(argument), kind, std::string(kindName)});
}

void RequirementCheck::CheckCalls(const ConfigEntity& entity, std::string_view kind, std::string_view member,
                                  const AbstractZarnScriptFunction& call) {
  ZarnScript::VisitCalls(call, [&](const ZarnScript::CallText& text) {
    for (const NamedArgument& named : namedArguments) {
      if (named.function != text.name) continue;
      const std::string* id = FindValue(text.texts, named.argument);
      // An argument that the call's texts lack, or hold empty, is passed over without a fault.
      if (!id || id->empty()) continue;
      const ConfigEntityPtr target = ContextsExtensions::GetEntityWithUniqueId(context, *id);
      if (target && named.kind.Matches(*target)) continue;
      Fault(entity, kind,
            fmt::format("{}'s {} call {} with the {} \"{}\", which {}", kind, member, text.name, named.argument, *id,
                        target ? "has no " + named.kindName : std::string("is no entry")));
    }
  });
}

void RequirementCheck::Named(std::string_view id, std::string_view file, const EntityMatcher<ConfigEntity>& kind,
                             std::string_view kindName) {
  const ConfigEntityPtr entity = ContextsExtensions::GetEntityWithUniqueId(context, std::string(id));
  if (!entity) {
    // With no component to blame, the second field is empty and file says where the fault belongs.
    faults.push_back({std::string(id), "", std::string(file), fmt::format("there is no {}", id)});
  } else if (!kind.Matches(*entity)) {
    faults.push_back({std::string(id), "", std::string(file), fmt::format("{} has no {}", id, kindName)});
  }
}

void RequirementCheck::Exists(const EntityMatcher<ConfigEntity>& kind, std::string_view kindName,
                              std::string_view file) {
  if (context.GetGroup(kind).count() > 0) return;
  faults.push_back({std::string(kindName), "", std::string(file), fmt::format("no entry has {}", kindName)});
}

bool RequirementCheck::IsNamedIn(std::string_view text, const ConfigEntity& entity) {
  return NamedId(text) == IdOf(entity);
}

ConfigEntityPtr RequirementCheck::Lookup(const std::string& text) const {
  const std::string id(NamedId(text));
  return id.empty() ? nullptr : ContextsExtensions::GetEntityWithUniqueId(context, id);
}

void RequirementCheck::Fault(const ConfigEntity& entity, std::string_view kind, std::string text) {
  // Set while Listed visits an entry, so the text then ends like ", and shop_main's packs names
  // it".
  if (listedBy.entity) text += fmt::format(", and {}'s {} names it", IdOf(*listedBy.entity), listedBy.member);
  faults.push_back({IdOf(entity), std::string(kind), "", std::move(text)});
}
